#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, and only those missing.
# Given package names, installs only those (the ones missing).
set -euo pipefail

packages=(
  g++ cmake make pkg-config git python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfreetype-dev libharfbuzz-dev  # texts: glyphs rasterised and placed for the glyph atlas
  libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool clang-format python3-matplotlib
  libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql
  libboost-dev libicu-dev  # the server's HTTP front (Beast, Asio) and its name checks
  libgl1-mesa-dri  # llvmpipe: the windowed frame benchmark draws with OpenGL under Xvfb
  valgrind  # the frame probe's callgrind requests, and the frame counted in instructions
)
# clang brings the fuzzers; the build works without it, so it is installed when available.
optional=(clang)
if [ $# -gt 0 ]; then
  packages=("$@")
  optional=()
fi

missing=()
for p in "${packages[@]}" "${optional[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything needed is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
