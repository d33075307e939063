#!/bin/sh
# Installs the Debian packages the build, the tests and the game need (clang-14 and its
# runtime libraries, libFuzzer among them, for the fuzz preset).
# Runs as root or through sudo; packages already present are skipped.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libstb-dev
libgl1-mesa-dri libegl-mesa0 libglx-mesa0 xvfb xauth libbullet-dev libopenal-dev
libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev
libtweeny-dev librecast-dev libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core python3 clang-14 libclang-rt-14-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: need root or sudo to install:$missing" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
