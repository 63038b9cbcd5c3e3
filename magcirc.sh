#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One entry point for a fresh Debian 12 machine:
#   ./magcirc.sh run    install what the program needs, build the program
#                       alone (build-run/, no tests), start it
#   ./magcirc.sh test   install what is missing, build everything, run every
#                       test headless,
#                       in three stages:
#                         1. the suite, normal build (build/, g++);
#                         2. the suite again under AddressSanitizer, leak
#                            checking and UndefinedBehaviorSanitizer, with the
#                            replay of the fuzz regression inputs (build-asan/,
#                            clang);
#                         3. a short run of every fuzz target, fixed seed
#                            (build-asan/);
#                         4. the calculation's suite on the other targets,
#                            core and its tests alone: the software
#                            double-extended arithmetic and decimal
#                            conversions forced on x86-64 (build-soft/), a
#                            64-bit long double with clang (build-ld64/),
#                            aarch64 under qemu (build-aarch64/) and
#                            WebAssembly under Node (build-wasm/);
#                         5. the page, built into build-web/site/, in
#                            headless Chromium against magcirc-solve.
#                       Every stage runs and prints CTest's summary; the
#                       command fails when any stage failed.
#   ./magcirc.sh web    build the page (build-web/site/, static files that
#                       any static web host can serve) and serve it on
#                       127.0.0.1, printing the address
#   ./magcirc.sh web build   only build it
#   ./magcirc.sh web test    stage 5 only
#   ./magcirc.sh sanitize   stage 2 only
#   ./magcirc.sh fuzz       stage 3 only
#   ./magcirc.sh targets    stage 4 only
#   ./magcirc.sh fuzz <target> [seconds]
#                       a long run of one fuzz target (number_text,
#                       kns_record, jpeg_decoder; default 600 s, random seed)
#                       on a corpus under build-asan/fuzz/<target>/ that
#                       grows from run to run; a failing input is saved in
#                       build-asan/fuzz/<target>/artifacts/
# All are idempotent: with everything in place they only rebuild what changed.
# The build trees and their settings are the presets of CMakePresets.json.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build="$here/build"
build_asan="$here/build-asan"
build_run="$here/build-run"
build_web="$here/build-web"
jobs=$(nproc)

# The Debian packages that building and running the program need (xvfb for
# a start without a display).
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-translations-l10n
  libjpeg62-turbo-dev
  fonts-dejavu-core fonts-liberation
  xvfb xauth
)
# What the tests, the benchmarks and the sanitized and fuzzing tree add;
# the Debian package is built and checked by lintian in the suite.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libqcustomplot-dev
  clang libclang-rt-14-dev clang-format-14
  desktop-file-utils appstream dpkg-dev shared-mime-info binutils
  poppler-utils
  lintian
  googletest g++-aarch64-linux-gnu qemu-user emscripten
  openbox x11-utils
  dbus-daemon dbus-bin at-spi2-core
)
# The page: Debian's Emscripten for the calculation, Node for its build
# (TypeScript, esbuild, from the lock file web/package-lock.json), Chromium
# for its tests. Debian's npm only where no npm came with Node.
web_packages=(emscripten nodejs)
command -v npm >/dev/null || web_packages+=(npm)
web_test_packages=(chromium poppler-utils)

die() { printf 'magcirc: %s\n' "$*" >&2; exit 1; }

# apt's progress goes to a log that is shown only when apt fails; its
# errors stay on the terminal either way.
install_missing() {
  local missing=() p
  for p in "$@"; do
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
  local log
  log=$(mktemp)
  "${sudo[@]}" apt-get update -qq >"$log" \
    || { cat "$log" >&2; rm -f "$log"; die "apt-get update failed: check the network or the package sources"; }
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >"$log" \
    || { tail -n 40 "$log" >&2; rm -f "$log"; die "could not install: ${missing[*]} (see apt-get's message above)"; }
  rm -f "$log"
}

# Configures (only the first time) and builds one preset's tree.
configure_and_build_preset() {
  local preset=$1 dir=$2 what=$3
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    (cd "$here" && cmake --preset "$preset" >/dev/null) \
      || { echo "magcirc: cmake could not configure $what" >&2; return 1; }
  fi
  (cd "$here" && cmake --build --preset "$preset" -j "$jobs") \
    || { echo "magcirc: $what failed to build" >&2; return 1; }
}

configure_and_build() { configure_and_build_preset default "$build" "the build"; }

# The sanitized tree is built with clang so that the same tree also holds the
# libFuzzer targets: one extra build instead of two.
configure_and_build_asan() {
  configure_and_build_preset asan "$build_asan" "the sanitized build" || { asan_built=failed; return 1; }
  asan_built=yes
}
asan_built=not-yet

# ctest prints its own summary ("100% tests passed, 0 tests failed out of N").
run_ctest() {
  local dir=$1
  shift
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$jobs" "$@")
}

# Stage 2: the whole suite under the sanitizers, plus the replay of the
# committed fuzz inputs (label fuzz-regression). The sanitizers' options and
# the leak suppressions (cmake/lsan.supp) are compiled into the binaries.
stage_sanitized() {
  printf '\nmagcirc: stage 2: the test suite under AddressSanitizer and UndefinedBehaviorSanitizer\n'
  configure_and_build_asan && run_ctest "$build_asan" -LE '^fuzz$'
}

# Stage 3: each fuzz target for a short fixed time (MAGCIRC_FUZZ_SECONDS in
# the build-asan cache, 30 s) with seed 1, on a fresh copy of its corpus.
stage_fuzz() {
  printf '\nmagcirc: stage 3: short fuzzing runs\n'
  case "$asan_built" in
    failed) echo "magcirc: skipped: the sanitized build failed" >&2; return 1 ;;
    not-yet) configure_and_build_asan || return 1 ;;
  esac
  run_ctest "$build_asan" -L '^fuzz$'
}

# Stage 4: core/ and tests/core alone, built for each other target from its
# preset and run there (qemu and Node are the presets' emulators). Debian's
# Emscripten links only with NODE_PATH at Debian's node modules; it takes its
# prebuilt system libraries from its own read-only cache.
stage_targets() {
  printf '\nmagcirc: stage 4: the calculation on other targets\n'
  local preset failed=()
  for preset in soft ld64 aarch64 wasm; do
    printf 'magcirc: target %s\n' "$preset"
    { NODE_PATH=/usr/share/nodejs configure_and_build_preset "$preset" "$here/build-$preset" "the $preset core" \
      && run_ctest "$here/build-$preset"; } || failed+=("$preset")
  done
  [ ${#failed[@]} -eq 0 ] || { echo "magcirc: failed on: ${failed[*]}" >&2; return 1; }
}

# Runs the stages given, each even when an earlier one failed, and fails at
# the end when any of them did.
run_stages() {
  local failed=() stage start
  for stage in "$@"; do
    start=$SECONDS
    "$stage" || failed+=("$stage")
    printf 'magcirc: %s took %d s\n' "$stage" $((SECONDS - start))
  done
  if [ ${#failed[@]} -ne 0 ]; then
    printf '\nmagcirc: FAILED: %s\n' "${failed[*]}" >&2
    return 1
  fi
  printf '\nmagcirc: all stages passed: %s\n' "$*"
}

stage_normal() {
  printf 'magcirc: stage 1: the test suite\n'
  configure_and_build && run_ctest "$build"
}

# The page's npm packages, exactly as the lock file has them; again only
# when the lock file changed since the last install.
install_web_modules() {
  local web="$here/web"
  if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    printf 'magcirc: installing the page'"'"'s npm packages (web/package-lock.json)\n'
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error) || { echo "magcirc: npm ci failed" >&2; return 1; }
  fi
}

# The calculation as WebAssembly (preset web), then the site around it.
build_site() {
  install_web_modules || return 1
  configure_and_build_preset web "$build_web" "the page's WebAssembly" || return 1
  node "$here/web/build.mjs" "$build_web/web" "$build_web/site" || { echo "magcirc: the page failed to build" >&2; return 1; }
}

# Stage 5: the page in headless Chromium, its numbers against magcirc-solve
# and its curve files against the steel curve files of the normal build.
stage_web() {
  printf '\nmagcirc: stage 5: the page in headless Chromium\n'
  if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$here" && cmake --preset default >/dev/null) || { echo "magcirc: cmake could not configure the build" >&2; return 1; }
  fi
  (cd "$here" && cmake --build "$build" -j "$jobs" --target magcirc-solve steel_curves >/dev/null) \
    || { echo "magcirc: magcirc-solve and the steel curve files failed to build" >&2; return 1; }
  build_site || return 1
  (cd "$here/web" && MAGCIRC_SITE="$build_web/site" MAGCIRC_SOLVE="$build/cli/magcirc-solve" \
    MAGCIRC_CURVES="$build/curves" node --test tests/page.test.mjs)
}

fuzz_long() {
  local target=${1:-} seconds=${2:-600}
  case "$target" in
    number_text|kns_record|jpeg_decoder) ;;
    *) die "usage: $0 fuzz number_text|kns_record|jpeg_decoder [seconds]" ;;
  esac
  configure_and_build_asan || exit 1
  local dictionary=""
  [ -f "$here/tests/fuzz/$target.dict" ] && dictionary="$here/tests/fuzz/$target.dict"
  # shellcheck disable=SC2086  # an empty dictionary is no argument at all
  exec sh "$here/tests/fuzz/run_fuzzer.sh" long "$build_asan/tests/fuzz/fuzz_$target" \
    "$here/tests/fuzz/corpus/$target" "$build_asan/fuzz/$target" "$seconds" $dictionary
}

case "${1:-}" in
  run)
    install_missing "${run_packages[@]}"
    configure_and_build_preset run "$build_run" "the program" || exit 1
    exec "$build_run/ui/magcirc"
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
    run_stages stage_normal stage_sanitized stage_fuzz stage_targets stage_web
    ;;
  targets)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    run_stages stage_targets
    ;;
  web)
    case "${2:-}" in
      test)
        install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
        run_stages stage_web
        ;;
      build)
        install_missing "${web_packages[@]}"
        build_site
        ;;
      "")
        install_missing "${web_packages[@]}"
        build_site || exit 1
        exec node "$here/web/serve.mjs" "$build_web/site" "${MAGCIRC_WEB_PORT:-8080}"
        ;;
      *) die "usage: $0 web [build|test]" ;;
    esac
    ;;
  sanitize)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    run_stages stage_sanitized
    ;;
  fuzz)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    shift
    if [ $# -eq 0 ]; then
      run_stages stage_fuzz
    else
      fuzz_long "$@"
    fi
    ;;
  *)
    echo "usage: $0 run|test|web [build|test]|sanitize|fuzz|targets [<target> [seconds]]" >&2
    exit 2
    ;;
esac
