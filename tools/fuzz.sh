#!/usr/bin/env bash
# Fuzzes one reader with libFuzzer: tools/fuzz.sh TARGET [SECONDS [libFuzzer options...]]
# TARGET is content, preferences, input-script, content-archive or replay (fuzz/README.md);
# SECONDS defaults to 60.
# Builds the libFuzzer executables with clang into ./build-fuzz. The run starts from the seed
# corpus fuzz/corpus/TARGET and keeps the inputs it finds worth keeping in
# build-fuzz/corpus/TARGET (a later run goes on from there); a finding is saved in
# build-fuzz/findings/ and the run exits non-zero. JOBS sets the compilers run at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: tools/fuzz.sh content|preferences|input-script|content-archive|replay [SECONDS [options...]]}"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))
case "$target" in
    content | preferences | input-script | content-archive | replay) ;;
    *)
        echo "unknown fuzz target '$target': content, preferences, input-script, content-archive or replay" >&2
        exit 2
        ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number" >&2; exit 2; }

"$root/tools/deps.sh" fuzz
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWRECKWAY_FUZZ=ON >/dev/null
executable="fuzz_${target//-/_}"
cmake --build "$build" --target "$executable" --parallel "${JOBS:-$(nproc)}"

mkdir -p "$build/corpus/$target" "$build/findings"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
exec "$build/fuzz/$executable" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$root/fuzz/json.dict" -artifact_prefix="$build/findings/" -print_final_stats=1 "$@" \
    "$build/corpus/$target" "$root/fuzz/corpus/$target"
