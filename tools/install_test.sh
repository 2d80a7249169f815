#!/usr/bin/env bash
# Installs a build into a fresh prefix (`cmake --install BUILD --prefix DIR`) and plays the
# installed game from another folder, with neither the source tree nor WRECKWAY_CONTENT to lean
# on: the layout, the stripped executable and the licences; the content check and a headless run
# of level 0; the window (under xvfb-run, when there is one), plain and in the phone mode; then a
# damaged archive and a missing one, each one clear line and exit code 2, and WRECKWAY_CONTENT as
# the last place content is looked for.
#   tools/install_test.sh [BUILD]      (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_content=$(cd "$(dirname "$0")/.." && pwd)/content
work=$(mktemp -d "${TMPDIR:-/tmp}/wreckway-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
exe=$prefix/bin/wreckway
for file in bin/wreckway share/wreckway/content.pak share/doc/wreckway/Fonts/LICENSE-DejaVu.txt \
    share/doc/wreckway/Sounds/LICENSE.md share/doc/wreckway/libraries/libc6 \
    share/doc/wreckway/libraries/libsdl2-2.0-0; do
    [[ -f $prefix/$file ]] || fail "the install has no $file"
done
file "$exe" | grep -q ", stripped" || fail "the installed executable is not stripped"

# From another folder, with a clean environment: no display, no content in the environment.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
game() { env -u DISPLAY -u WAYLAND_DISPLAY -u WRECKWAY_CONTENT "$@"; }
[[ $(game "$exe" --check-content) == "content ok" ]] || fail "the installed content does not check"
summary=$(game "$exe" --headless --scene 1 --autoplay --seed 1 --data-dir "$work/data" | tail -n 1)
[[ $summary == '{'*'"errors":0'* ]] ||
    fail "the headless run of level 0 did not play clean: $summary"
echo "installed headless run: $summary"
# The install's own content comes first: WRECKWAY_CONTENT is not looked at.
[[ $(WRECKWAY_CONTENT=/nowhere "$exe" --check-content) == "content ok" ]] ||
    fail "WRECKWAY_CONTENT came before the installed content"

if command -v xvfb-run > /dev/null; then
    for mode in "" --phone; do
        xvfb-run -a env -u WRECKWAY_CONTENT "$exe" $mode --scene 1 --frames 90 \
            --data-dir "$work/data" > "$work/window.log" 2>&1 ||
            fail "the installed window game ${mode:-(plain)} did not run: $(tail -n 3 "$work/window.log")"
    done
    echo "installed window game ran, plain and --phone"
else
    echo "no xvfb-run: the window game was not started"
fi

# A damaged archive: one line naming the archive and the entry, and the game does not start.
cp -r "$prefix" "$work/damaged"
pak=$work/damaged/share/wreckway/content.pak
size=$(stat -c %s "$pak")
printf '\001\002\003' | dd of="$pak" bs=1 seek=$((size - 8)) conv=notrunc status=none
set +e
errors=$(game "$work/damaged/bin/wreckway" --headless --scene 1 --frames 1 2>&1 > /dev/null)
code=$?
set -e
[[ $code == 2 ]] || fail "a damaged archive gave exit code $code"
[[ $(wc -l <<< "$errors") == 1 && $errors == *"content archive $work/damaged/share/wreckway/content.pak: entry \""*"\" fails its checksum (damaged)" ]] ||
    fail "a damaged archive said: $errors"
echo "damaged archive: $errors"

# No content at all: one line saying where it was looked for; then WRECKWAY_CONTENT is used.
rm "$pak"
set +e
errors=$(game "$work/damaged/bin/wreckway" --check-content 2>&1 > /dev/null)
code=$?
set -e
[[ $code == 2 && $(wc -l <<< "$errors") == 1 && $errors == "No game content found: "* ]] ||
    fail "missing content gave exit code $code: $errors"
echo "missing content: $errors"
[[ $(WRECKWAY_CONTENT=$source_content "$work/damaged/bin/wreckway" --check-content) == "content ok" ]] ||
    fail "WRECKWAY_CONTENT was not used when the install has no content"
echo "install test passed"
