#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into ./build-asan (Debug
# at -O1, the test executable and the game it runs only) and runs them. The first fault stops
# the process that met it. Every report, from the tests and from the game processes they start
# (whose output the tests do not show), is printed at the end, and any report fails the run.
# Leaks inside system libraries are suppressed by tools/sanitizers/lsan.supp; ours are not.
# JOBS sets how many compilers and tests run at once (default: one per core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
jobs="${JOBS:-$(nproc)}"
"$root/tools/deps.sh"
# Warnings stay warnings here: on instrumented code GCC's flow analysis warns of values it cannot
# follow (inside the standard library's <regex>, for one). The normal build treats them as errors.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DWRECKWAY_SANITIZE=ON -DWRECKWAY_WERROR=OFF >/dev/null
cmake --build "$build" --target wreckway_tests --parallel "$jobs"

logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="log_path=$logs/asan"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Undefined behaviour is reported on standard error even with a log path: the tests put what the
# game processes they start write there in this file, searched for reports at the end.
export WRECKWAY_CHILD_STDERR="$build/child-stderr.txt"
rm -f "$WRECKWAY_CHILD_STDERR"
# A desktop session has a runtime folder. Without one, a window test's process says
# "XDG_RUNTIME_DIR is invalid or not set" (a system library it loads for the window or the sound
# looks for it) and now and then reports an allocation left in a library already unloaded, as a
# leak with no library to name; with a private empty folder in its place it does not.
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

status=0
run_tests() { (cd "$build" && ctest --output-on-failure --parallel "$jobs" --timeout 1200 "$@"); }
run_tests -E '^Window' || status=$?
# The window tests draw through Mesa's software GL driver, which SDL's GL loading unloads before
# the process ends: what the driver allocated once for itself would then be reported as leaks
# with no library name to suppress them by. Loaded from the start, the driver stays until the
# end and keeps what it holds. (The sanitizer runtime must then not insist on coming first.)
driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
(
    if [[ -e "$driver" ]]; then
        export LD_PRELOAD="$driver" ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
    fi
    run_tests -R '^Window'
) || status=$?
reports=("$logs"/*)
if [[ -e "${reports[0]}" ]]; then
    for report in "${reports[@]}"; do
        echo "=== $report"
        cat "$report"
    done
    echo "Sanitizer reports: ${#reports[@]} (above)."
    status=1
fi
if grep -q "runtime error:" "$WRECKWAY_CHILD_STDERR" 2>/dev/null; then
    echo "=== undefined behaviour in game processes the tests ran ($WRECKWAY_CHILD_STDERR):"
    grep -A12 "runtime error:" "$WRECKWAY_CHILD_STDERR"
    status=1
fi
exit "$status"
