#!/usr/bin/env bash
# Installs the Debian packages himando needs to build, run and test, when
# any are missing: with apt-get as root, through sudo otherwise.
#   deps.sh [--test | --web | --package | --windows]
set -euo pipefail

# what the program itself needs to build (./run); tools/build.sh builds
# with Ninja (quicker to start and to schedule than Make)
packages=(
  cmake g++ make ninja-build pkg-config
  libsdl2-dev libx11-dev libncurses-dev libpng-dev libgif-dev unifont
)
if [[ "${1:-}" == "--test" ]]; then
  # the unit tests and benchmarks, and the second build by clang (with its fuzzer)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang)
  # the key -> screen benchmark's injector: keys by XTest, changes by XDamage
  packages+=(libxtst-dev libxdamage-dev)
  # the end-to-end tests drive the window under Xvfb and the terminal in tmux
  packages+=(tmux xvfb xauth xdotool imagemagick python3 clang-format)
  # the GIF's size is measured against what gifsicle makes of it (bench/gif_size.sh)
  packages+=(gifsicle)
  # the terminal's own pixels are tested in xterm (sixel, as a VT340, in its
  # fixed font) and kitty
  packages+=(xterm kitty xfonts-base)
  # the sources are checked by clang-tidy and cppcheck (tools/lint.sh)
  packages+=(clang-tidy cppcheck)
  # the manual page is checked by mandoc -Tlint and groff -ww
  packages+=(mandoc groff-base)
  # the Debian package is checked by lintian, its metadata by appstream's and
  # desktop-file-utils' validators, the unpacked manual page read by man, the
  # icons compared with the SVG's rendering
  packages+=(lintian appstream desktop-file-utils man-db librsvg2-bin)
fi
# the Debian package (tools/package.sh): dpkg-buildflags, dpkg-shlibdeps
if [[ "${1:-}" == "--package" || "${1:-}" == "--test" ]]; then
  packages+=(dpkg-dev)
fi
# the browser build (./run --web), its files gzipped by zopfli (a tenth
# smaller than gzip -9) and brotli-compressed; its tests drive headless
# Chromium through Selenium, and its benchmark reads the browser's CPU time (psutil)
if [[ "${1:-}" == "--web" || "${1:-}" == "--test" ]]; then
  packages+=(emscripten brotli zopfli)
fi
# the Windows build (./run --windows): Debian's mingw-w64, dpkg-source to
# unpack the libraries' Debian sources (tools/windows-deps.sh); wine runs
# its tests (./test installs these apart, and goes on without them)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(g++-mingw-w64-x86-64-posix dpkg-dev wine wine64)
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=(chromium chromium-driver python3-selenium python3-psutil)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "himando: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "himando: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  ${missing[*]}" >&2
  echo "install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt (a second ./run started at once, say) holds dpkg's lock: wait
# for it rather than fail.
wait_lock=(-o DPkg::Lock::Timeout=600)
if ! "${as_root[@]}" apt-get "${wait_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
  "${as_root[@]}" apt-get "${wait_lock[@]}" update -q
  "${as_root[@]}" apt-get "${wait_lock[@]}" install -y -q --no-install-recommends "${missing[@]}" || {
    echo "himando: could not install: ${missing[*]}" >&2
    exit 1
  }
fi
