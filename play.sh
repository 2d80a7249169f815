#!/usr/bin/env bash
# Builds Stickman Wreckway and starts it. Without a display it plays the headless demo instead.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/build.sh"
exec "$root/build/app/wreckway" "$@"
