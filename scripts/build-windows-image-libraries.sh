#!/usr/bin/env bash
# Compiles the quarn tool's image libraries, libspng and libjpeg-turbo, as
# static MinGW-w64 libraries for a Windows cross build. Debian packages them
# for Linux only, so the source packages of exactly the versions that the
# native build uses (libspng-dev, libjpeg62-turbo-dev) are fetched with
# `apt-get source`, Debian's patches applied, and compiled with the same
# cross compiler as Quarn; zlib comes from Debian's libz-mingw-w64-dev.
#
# Usage: scripts/build-windows-image-libraries.sh ARCH PREFIX
#   ARCH is i686 or x86_64; the libraries and headers go to PREFIX/lib and
#   PREFIX/include. CMake runs this when it configures a Windows cross build.
# Needs: dpkg-dev (dpkg-source), the MinGW-w64 compiler, libz-mingw-w64-dev,
# libspng-dev and libjpeg62-turbo-dev (for their source versions).
set -euo pipefail
arch=${1:?usage: $0 i686|x86_64 PREFIX}
prefix=${2:?usage: $0 i686|x86_64 PREFIX}
here=$(cd "$(dirname "$0")/.." && pwd)
triplet=$arch-w64-mingw32
jobs=$(nproc 2>/dev/null || echo 2)

for tool in dpkg-source "$triplet-gcc-posix" "$triplet-ar"; do
  command -v "$tool" >/dev/null || {
    echo "$0: '$tool' is missing (scripts/install-deps.sh g++-mingw-w64-${arch/_/-} libz-mingw-w64-dev dpkg-dev)" >&2
    exit 1
  }
done
[ -f "/usr/$triplet/include/zlib.h" ] || { echo "$0: MinGW zlib is missing (libz-mingw-w64-dev)" >&2; exit 1; }

# The source version of an installed binary package: "source=version".
source_of() {
  local found
  found=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$1" 2>/dev/null) ||
    { echo "$0: $1 is not installed (scripts/install-deps.sh)" >&2; exit 1; }
  echo "$found"
}
spng_source=$(source_of libspng-dev)
jpeg_source=$(source_of libjpeg62-turbo-dev)

mkdir -p "$prefix"
work=$(cd "$prefix" && pwd)/work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources" "$work/src"

# Source indexes for the machine's own Debian mirrors, in a private apt
# state: the system's apt configuration and caches are left alone.
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$list"
done > "$work/apt/sources/system-src.list"
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$sources" > "$work/apt/sources/$(basename "$sources")"
done
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources/system-src.list" -o "Dir::Etc::SourceParts=$work/apt/sources"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o "APT::Sandbox::User=$(id -un)"
             -o "Debug::NoLocking=1" -qq)
apt-get "${apt_options[@]}" update
(cd "$work/src" && apt-get "${apt_options[@]}" source "$spng_source" "$jpeg_source" >/dev/null)

export CC="$triplet-gcc-posix" AR="$triplet-ar"
mkdir -p "$prefix/include" "$prefix/lib"

# libspng is one C file over zlib. Its filters use SSE2 intrinsics, which
# 32-bit x86 gets only when asked (Quarn assumes SSE2 there too).
spng_dir=$(find "$work/src" -maxdepth 1 -type d -name 'libspng-*' -print -quit)
spng_flags=(-O2 -DSPNG_STATIC)
[ "$arch" = i686 ] && spng_flags+=(-msse2)
"$CC" "${spng_flags[@]}" -c "$spng_dir/spng/spng.c" -o "$work/spng.o"
rm -f "$prefix/lib/libspng.a"
"$AR" rcs "$prefix/lib/libspng.a" "$work/spng.o"
cp "$spng_dir/spng/spng.h" "$prefix/include/"

# libjpeg-turbo: the static library only, with its C code paths (the SIMD
# code would need an assembler; the C paths give the same pixels for the
# default decoding choices).
jpeg_dir=$(find "$work/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' -print -quit)
cmake -S "$jpeg_dir" -B "$work/jpeg-build" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/mingw-$arch.cmake" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
      -DCMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-}" >/dev/null
cmake --build "$work/jpeg-build" --target jpeg-static -j"$jobs" >/dev/null
cp "$work/jpeg-build/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$work/jpeg-build/jconfig.h" "$jpeg_dir/jpeglib.h" "$jpeg_dir/jmorecfg.h" "$jpeg_dir/jerror.h" "$prefix/include/"
rm -rf "$work"
echo "Image libraries for $arch Windows ($spng_source, $jpeg_source) in $prefix"
