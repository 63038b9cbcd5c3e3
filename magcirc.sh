#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./magcirc.sh run    install what is missing, build, start the program
#   ./magcirc.sh test   install what is missing, build, run every test headless
# Both are idempotent: with everything in place they only rebuild what changed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"

# Every Debian package the build, the tests and the tools need.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation
  clang libclang-rt-14-dev
)

die() { printf 'magcirc: %s\n' "$*" >&2; exit 1; }

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  printf 'magcirc: installing missing packages: %s\n' "${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || die "these packages are missing and I am not root (no sudo either): ${missing[*]}"
    sudo=(sudo)
  fi
  command -v apt-get >/dev/null || die "apt-get not found: this script expects Debian 12; install by hand: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || die "apt-get update failed: check the network or the package sources"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    || die "could not install: ${missing[*]} (see apt-get's message above)"
}

configure_and_build() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
      || die "cmake could not configure the build"
  fi
  cmake --build "$build" -j "$(nproc)" || die "the build failed"
}

case "${1:-}" in
  run)
    install_missing
    configure_and_build
    exec "$build/ui/magcirc"
    ;;
  test)
    install_missing
    configure_and_build
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
