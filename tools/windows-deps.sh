#!/usr/bin/env bash
# Builds the libraries the Windows program needs (zlib, libpng, giflib,
# SDL2), static, with Debian's mingw-w64, from Debian's own source packages
# of the versions this machine has installed for the native build, and
# prints the folder they are installed in (its include/ and lib/):
#   windows-deps.sh
# They are kept in ${XDG_CACHE_HOME:-~/.cache}/himando/win64-deps-KEY/,
# KEY naming what they were built from (the sources' versions, the
# compiler's, this script and the toolchain file), so that a second build
# rebuilds nothing and a change of any of these builds anew. The sources
# come by `apt-get source` through a deb-src list of this script's own,
# made from the system's Debian entries, with apt's lists and caches in
# ${XDG_CACHE_HOME:-~/.cache}/himando/apt/: the system's apt configuration
# is read, never changed. What each build says goes to its log there, shown
# when it fails. HIMANDO_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${HIMANDO_JOBS:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/himando
toolchain=$top/cmake/mingw-w64.cmake
triplet=x86_64-w64-mingw32

say() { echo "himando: $*" >&2; }

command -v "$triplet-g++-posix" >/dev/null || {
    say "$triplet-g++-posix is missing (tools/deps.sh --windows installs Debian's mingw-w64)"
    exit 1
}

# apt of our own: a deb-src entry for each of the system's Debian entries
# (deb822 stanzas and one-line entries alike), lists and caches here.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
{
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        # Stanzas are separated by blank lines; those of type deb on a
        # Debian archive are given again as deb-src.
        awk 'function flush() {
                 if (stanza != "" && deb && debian) printf "%s\n", stanza
                 stanza = ""; deb = debian = 0
             }
             /^[ \t]*$/ { flush(); next }
             /^Enabled:/ { next }
             /^Types:/ { deb = $0 ~ /[ \t]deb([ \t]|$)/; $0 = "Types: deb-src" }
             /^URIs:/ { debian = $0 ~ /\/debian/ }
             { stanza = stanza $0 "\n" }
             END { flush() }' "$f"
    done
} >"$apt_dir/sources.list.d/debian-src.sources"
{
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] || continue
        sed -n -E 's|^[[:space:]]*deb[[:space:]]+(.*/debian.*)$|deb-src \1|p' "$f"
    done
} >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root
    -o Acquire::Languages=none)
# The lists, fetched when there are none, or when a version is not in them.
have_lists() { compgen -G "$apt_dir/lists/*Sources" >/dev/null; }
update_lists() { apt-get "${apt_options[@]}" -qq update >&2; }
have_lists || update_lists

# The source packages, "SOURCE=VERSION" each: the versions the native
# build's development packages came from, where the archive still has them
# (it keeps the newest of each suite alone), else the newest it has.
source_version() {
    local name=$1 installed=$2 newest= v
    for v in $(apt-cache "${apt_options[@]}" showsrc --only-source "$name" 2>/dev/null | sed -n 's/^Version: //p'); do
        [[ $v == "$installed" ]] && { echo "$v"; return; }
        if [[ -z $newest ]] || dpkg --compare-versions "$v" gt "$newest"; then newest=$v; fi
    done
    echo "$newest"
}
sources=()
for dev in zlib1g-dev libpng-dev libgif-dev libsdl2-dev; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$dev" 2>/dev/null) || {
        say "$dev is not installed: its source's version is the one built for Windows (tools/deps.sh installs it)"
        exit 1
    }
    read -r name installed <<<"$line"
    version=$(source_version "$name" "$installed")
    if [[ $version != "$installed" ]]; then
        update_lists
        version=$(source_version "$name" "$installed")
    fi
    [[ -n $version ]] || { say "no source of $name in the archive"; exit 1; }
    sources+=("$name=$version")
done

key=$({
    printf '%s\n' "${sources[@]}"
    dpkg-query -W -f='${Package} ${Version}\n' "g++-mingw-w64-x86-64-posix" mingw-w64-x86-64-dev
    cat "$0" "$toolchain" "$top/cmake/windows/giflib/CMakeLists.txt"
} | sha256sum | cut -c1-16)
deps=$cache/win64-deps-$key
prefix=$deps/prefix
if [[ -f $deps/done ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$deps"
exec 7>"$deps/.lock"
if ! flock -n 7; then
    say "waiting for the other build of the Windows libraries to finish"
    flock 7
fi
if [[ -f $deps/done ]]; then
    echo "$prefix"
    exit 0
fi
rm -rf "$prefix" "$deps/src" "$deps/build"
mkdir -p "$prefix" "$deps/src" "$deps/build"

log=$deps/build.log
: >"$log"
run() {
    "$@" >>"$log" 2>&1 || {
        cat "$log" >&2
        say "building the Windows libraries failed (log: $log)"
        exit 1
    }
}

start=$SECONDS
say "fetching the sources of ${sources[*]}"
(cd "$deps/src" && run apt-get "${apt_options[@]}" -q source "${sources[@]}")

# source_dir NAME: the folder `apt-get source` unpacked NAME's source into.
source_dir() {
    local d
    for d in "$deps/src/$1"-*/; do
        [[ -d $d ]] && { echo "${d%/}"; return; }
    done
    say "no unpacked source of $1 in $deps/src"
    exit 1
}

# cmake_build NAME SOURCE [OPTIONS...]: configures, builds and installs into
# the prefix.
cmake_build() {
    local name=$1 src=$2
    shift 2
    say "building $name for Windows"
    run cmake -G Ninja -S "$src" -B "$deps/build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DHIMANDO_WIN64_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@"
    run cmake --build "$deps/build/$name" -j "$jobs"
    run cmake --install "$deps/build/$name"
}

# zlib's static library alone, installed by hand: its build's DLL needs
# the resource file that Debian's source leaves out.
zlib=$(source_dir zlib)
say "building zlib for Windows"
run cmake -G Ninja -S "$zlib" -B "$deps/build/zlib" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DHIMANDO_WIN64_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
run cmake --build "$deps/build/zlib" -j "$jobs" --target zlibstatic
mkdir -p "$prefix/include" "$prefix/lib"
cp "$zlib/zlib.h" "$deps/build/zlib/zconf.h" "$prefix/include/"
cp "$deps/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"

cmake_build libpng "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"

giflib=$(source_dir giflib)
cp "$top/cmake/windows/giflib/CMakeLists.txt" "$giflib/"
cmake_build giflib "$giflib"

cmake_build SDL2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# The licences of what goes into the program, for its zip.
mkdir -p "$prefix/licences"
cp "$zlib/LICENSE" "$prefix/licences/zlib.txt" 2>/dev/null ||
    sed -n '/Copyright notice/,$p' "$zlib/README" >"$prefix/licences/zlib.txt"
cp "$(source_dir libpng1.6)/LICENSE" "$prefix/licences/libpng.txt"
cp "$giflib/COPYING" "$prefix/licences/giflib.txt"
cp "$(source_dir libsdl2)/LICENSE.txt" "$prefix/licences/SDL2.txt"
rm -rf "$deps/src" "$deps/build"
touch "$deps/done"
say "the Windows libraries built in $((SECONDS - start)) s, kept in $deps"
echo "$prefix"
