#!/usr/bin/env bash
# Sets up, builds and runs the game or its tests on Debian 12.
#   ./varnholt.sh play    install what is missing, build the game and its data, start the game
#   ./varnholt.sh test    the same set-up, build everything (the tests and tools too), run every test
# BUILD_DIR (default build) and SANITIZE=1 (AddressSanitizer + UBSan) change the build.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${BUILD_DIR:-$here/build}
what=${1:-play}

packages=(g++ cmake make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libfreetype-dev zlib1g-dev libgtest-dev libmp3lame-dev xfonts-shinonome fonts-unifont)
# The tests also encode MP3 and Ogg Vorbis clips with Debian's encoders and run
# the game on an X server that they stop; CI's include check and the data
# benchmark are Python.
test_packages=(lame sox libsox-fmt-base xvfb python3)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build [TARGET...]: the named targets, or everything.
build() {
  local sanitize=OFF
  [ "${SANITIZE:-0}" = 1 ] && sanitize=ON
  cmake -S "$here" -B "$build_dir" -DVARNHOLT_SANITIZE=$sanitize >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
}

case "$what" in
  play)
    install_missing "${packages[@]}"
    # Only the game and its data: the tests and tools wait for `test`.
    build varnholt gamedata
    cd "$build_dir/game"
    exec "$build_dir/bin/varnholt"
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
