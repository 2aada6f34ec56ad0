#!/usr/bin/env bash
# Installs a built toolkit into a scratch prefix, moves the prefix elsewhere (the
# installed tree must not depend on where it was put), and builds the consumer in
# consumer/ against it twice: with find_package(Zorva) and with
# `pkg-config --static zorva`. Both programs write and read a data set, and do a
# user-level send that must reach the network layer (kept by the start-up symbols
# both roads ask the linker for).
#   run_install_test.sh <build dir> <source dir>
# Environment (set by CTest): ZORVA_CMAKE, ZORVA_CXX, ZORVA_CXX_FLAGS (flags the
# library's objects need at link time, e.g. sanitizers), ZORVA_GENERATOR.
set -euo pipefail
build=$1 src=$2
cmake_bin=${ZORVA_CMAKE:-cmake}
cxx=${ZORVA_CXX:-c++}
flags=${ZORVA_CXX_FLAGS:-}
generator=${ZORVA_GENERATOR:-Ninja}
consumer=$src/tests/install/consumer

work=$(mktemp -d "${TMPDIR:-/tmp}/zorva-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
run() {  # log name, command...: quiet unless it fails
  local log=$work/$1.log; shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$*"; }
}

run install "$cmake_bin" --install "$build" --prefix "$work/staged"
mv "$work/staged" "$work/prefix"
prefix=$work/prefix

# The layout consumers rely on.
for f in include/zorva/core/ErrorLog.h include/zorva/memory/MemoryBuffer.h \
         include/zorva/attributes/AttributeManager.h include/zorva/dicosfile/DicosFile.h \
         include/zorva/listing/DicosFileListing.h include/zorva/retriever/DicosDataRetriever.h \
         include/zorva/zorva_version.h; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done
find "$prefix/include/zorva" -name '*.cpp' | grep -q . && fail "sources installed as headers"
config=$(find "$prefix" -name ZorvaConfig.cmake | head -n 1)
pc=$(find "$prefix" -name zorva.pc | head -n 1)
[ -n "$config" ] || fail "no ZorvaConfig.cmake"
[ -n "$pc" ] || fail "no zorva.pc"
# Nothing installed points back into the source or build tree.
if grep -rlF -e "$src/" -e "$build/" "$(dirname "$config")" "$pc"; then
  fail "installed package files name the source or build tree"
fi

# find_package(Zorva)
run configure "$cmake_bin" -S "$consumer" -B "$work/consumer-build" -G "$generator" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_BUILD_TYPE=Release
run build "$cmake_bin" --build "$work/consumer-build"
"$work/consumer-build/consumer" || fail "consumer built with find_package(Zorva)"

# pkg-config
export PKG_CONFIG_PATH=$(dirname "$pc")${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
pkg_flags=$(pkg-config --cflags --libs --static zorva) || fail "pkg-config --static zorva"
# shellcheck disable=SC2086
run pkgconfig-build "$cxx" -std=c++17 $flags "$consumer/main.cc" -o "$work/consumer-pc" $pkg_flags
"$work/consumer-pc" || fail "consumer built with pkg-config"
echo "installed tree, find_package(Zorva) and pkg-config: ok"
