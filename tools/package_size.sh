#!/usr/bin/env bash
# Prints the release's sizes: what `cmake --install` lays out (the installed size) and the
# packages `cpack` makes (the Debian package and the tar.gz), against the goal of a package under
# 15 MB. Builds the packages in BUILD first.
#   tools/package_size.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wreckway-size-XXXXXX")
trap 'rm -rf "$work"' EXIT
mb() { awk -v b="$1" 'BEGIN { printf "%.2f MB", b / 1000000 }'; }

cmake --install "$build" --prefix "$work/prefix" > /dev/null
installed=$(du -sb --apparent-size "$work/prefix" | cut -f1)
echo "installed size: $(mb "$installed") ($installed bytes)"
for part in bin/wreckway share/wreckway/content.pak share/doc/wreckway; do
    echo "  $part: $(mb "$(du -sb --apparent-size "$work/prefix/$part" | cut -f1)")"
done

(cd "$build" && cpack > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
goal=15000000
largest=0
for package in "$build"/wreckway_*.deb "$build"/wreckway-*.tar.gz; do
    [[ -f $package ]] || continue
    bytes=$(stat -c %s "$package")
    echo "package size: $(basename "$package"): $(mb "$bytes") ($bytes bytes)"
    ((bytes > largest)) && largest=$bytes
done
if ((largest == 0)); then
    echo "no package was made" >&2
    exit 1
fi
if ((largest < goal)); then
    echo "goal: every package under $(mb $goal): met"
else
    echo "goal: every package under $(mb $goal): missed"
fi
