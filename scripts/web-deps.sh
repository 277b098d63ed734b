#!/usr/bin/env bash
# Installs the web toolchain (and rsvg-convert, which draws the page's icons from their SVG) and
# builds the libraries the WebAssembly build links (SDL2,
# SDL2_image, SDL2_ttf, SDL2_mixer, freetype, libcrypto, GoogleTest) from Debian's sources,
# static, into a cache folder outside the clone. The folder is keyed by the source versions,
# the toolchain and this script, so a second run only prints where the libraries are.
# Prints the folder on the last line of stdout; `--print` only prints it.
set -euo pipefail

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/frostingline/wasm-deps
if [ "${1:-}" = "--print" ]; then
  echo "$cache_root/current"
  exit 0
fi

log() { echo "web-deps: $*" >&2; }
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(emscripten dpkg-dev cmake make perl python3 libgtest-dev libgmock-dev nlohmann-json3-dev
          librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sources_list=/etc/apt/sources.list.d/frostingline-src.sources
need_update=0
if [ ! -f "$sources_list" ]; then
  log "adding Debian's source packages to apt ($sources_list)"
  "${sudo_cmd[@]}" tee "$sources_list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten runs node, which looks for Debian's node modules only when told.
export NODE_PATH=/usr/share/nodejs

sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype openssl)
# A mirror may list a source version it cannot serve, so every listed version is a candidate,
# newest first; the key covers them all.
candidates() { apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V -r -u; }
installed_version() { dpkg-query -W -f='${Version}' "$1"; }
key=$( {
  for s in "${sources[@]}"; do echo "$s" $(candidates "$s"); done
  for p in emscripten libgtest-dev nlohmann-json3-dev; do echo "$p $(installed_version "$p")"; done
  sed -n '/^sources=/,$p' "$0"  # the recipe; the host packages above do not change the build
} | sha256sum | cut -c1-16)
prefix=$cache_root/$key

if [ -f "$prefix/.complete" ]; then
  ln -sfn "$key" "$cache_root/current"
  echo "$prefix"
  exit 0
fi

jobs=${JOBS:-$(nproc)}
work=$cache_root/build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
log "building the wasm libraries into $prefix with $jobs jobs"

unpack() {  # unpacks the newest source of $1 the mirror serves into $work/src-$1/
  local version
  mkdir -p "$work/src-$1"
  for version in $(candidates "$1"); do
    if (cd "$work/src-$1" && apt-get source -qq "$1=$version" >"$work/src-$1.log" 2>&1); then
      find "$work/src-$1" -mindepth 1 -maxdepth 1 -type f -delete
      echo "$1 $version" >>"$prefix/versions.txt"
      return 0
    fi
    rm -rf "${work:?}/src-$1"/*
  done
  cat "$work/src-$1.log" >&2
  return 1
}

cmake_lib() {  # configures, builds and installs the CMake project in $1 with the options after it
  local src=$1 name
  name=$(basename "$1")
  shift
  log "building $name"
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; return 1; }
  cmake --build "$work/build-$name" -j "$share" >>"$work/$name.log" 2>&1 || { tail -n 60 "$work/$name.log" >&2; return 1; }
  cmake --install "$work/build-$name" >/dev/null
}

# Configure checks link one program each and run one at a time, so independent libraries build
# side by side; each builds with a share of the jobs.
share=$(( jobs > 3 ? jobs / 3 : 1 ))

build_sdl2() {
  cmake_lib "$work/src-libsdl2"/* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_freetype() {
  cmake_lib "$work/src-freetype"/* -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_image() {
  cmake_lib "$work/src-libsdl2-image"/* -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF
}
build_ttf() {
  cmake_lib "$work/src-libsdl2-ttf"/* -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}
build_mixer() {
  cmake_lib "$work/src-libsdl2-mixer"/* -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
}
build_gtest() {
  cmake_lib /usr/src/googletest -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
}
# The value encryption needs only libcrypto's ciphers and random bytes, synchronous as on the desktop.
build_crypto() {
  local src
  src=$(echo "$work/src-openssl"/*)
  log "building libcrypto of $(basename "$src")"
  (
    cd "$src" &&
      CC=emcc AR=emar RANLIB=emranlib ./Configure linux-generic32 no-asm no-threads no-shared \
        no-dso no-engine no-sock no-tests no-ui-console no-afalgeng --prefix="$prefix" --libdir=lib &&
      make -j "$share" build_generated &&
      make -j "$share" libcrypto.a
  ) >"$work/openssl.log" 2>&1 || { tail -n 60 "$work/openssl.log" >&2; return 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp -r "$src/include/openssl" "$prefix/include/"
  cp "$src/libcrypto.a" "$prefix/lib/"
}
# SDL2_image, SDL2_ttf and SDL2_mixer install no pkg-config file when built with CMake.
write_pc() {  # name, source package, required packages
  local dir version
  dir=$(echo "$work/src-$2"/*)
  version=${dir##*-}
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for WebAssembly
Version: ${version%%+*}
Requires: $3
Libs: -L\${prefix}/lib -l$1
Cflags: -I\${prefix}/include/SDL2
PC
}
# Header-only; a copy keeps the host's /usr/include out of the wasm compile.
copy_json() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

log "fetching the sources of ${sources[*]}"
for s in "${sources[@]}"; do unpack "$s"; done
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
build_sdl2 & sdl2=$!
build_freetype & freetype=$!
build_crypto & crypto=$!
build_gtest & gtest=$!
copy_json
wait "$sdl2"
build_image & image=$!
build_mixer & mixer=$!
wait "$freetype"
build_ttf
for job in "$image" "$mixer" "$crypto" "$gtest"; do wait "$job"; done
trap - EXIT
write_pc SDL2_image libsdl2-image sdl2
write_pc SDL2_ttf libsdl2-ttf "sdl2 freetype2"
write_pc SDL2_mixer libsdl2-mixer sdl2

cd "$cache_root"
touch "$prefix/.complete"
ln -sfn "$key" "$cache_root/current"
# Builds of other versions or of an earlier script are not used again.
find "$cache_root" -mindepth 1 -maxdepth 1 ! -name "$key" ! -name current -exec rm -rf {} +
log "done"
echo "$prefix"
