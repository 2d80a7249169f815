#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only those that are missing.
# `tools/deps.sh fuzz` adds clang and its runtime with libFuzzer, for tools/fuzz.sh.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libbullet-dev libbox2d-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
    libopenal-dev libsndfile1-dev
    libglm-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libfmt-dev libcli11-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    dpkg-dev file
)
if [[ "${1:-}" == "fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
