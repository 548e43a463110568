#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need, if any is
# missing. Quiet and quick when everything is there.
set -eu
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  mingw-w64 g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0
  libx11-dev libxrandr-dev libgl-dev xserver-xorg-core xserver-xorg-video-dummy
  googletest libbenchmark-dev libglm-dev imagemagick fonts-dejavu-core
  libstb-dev libsquish-dev libtinyobjloader-dev assimp-testmodels
  libcli11-dev gnuplot-nox nlohmann-json3-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
