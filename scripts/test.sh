#!/usr/bin/env bash
# Installs the dependencies, checks that every include between the toolkit's
# folders points down the layer order, builds the toolkit, its tests, benchmarks and
# examples, and runs every test three times: in the normal build (g++), under
# AddressSanitizer + UndefinedBehaviorSanitizer, and under ThreadSanitizer (the thread
# and parallel codec tests first, then all the others); then runs each fuzz harness
# briefly. The ASan/UBSan build is made with clang and coverage instrumentation, so
# that the same objects serve the sanitizer tests and the fuzz harnesses. The
# ThreadSanitizer build is made with g++ (clang's static runtime brings its own
# operator new, which clashes with the counting ones of the memory tests), the library
# at -O1 and the test programs at -O0 with line tables only, which keeps it at about
# half of the normal build's compile time. Sanitizer builds take the plain code path
# (no multiversioned functions). Any ThreadSanitizer report fails the run
# (halt_on_error); no suppressions are needed. The Python module is not run under
# ThreadSanitizer: /usr/bin/python3 is not instrumented, and an instrumented extension
# module cannot be imported into it (g++'s runtime cannot be loaded after start-up,
# clang's static one is not in the interpreter); its tests run in the normal pass, and
# the threads it reaches (the codec pool) are those the C++ tests run under
# ThreadSanitizer. Exits non-zero on any failure.
#   ZORVA_SKIP_SANITIZE=1  skip the ASan/UBSan pass (and the fuzz pass, which uses its build)
#   ZORVA_SKIP_TSAN=1      skip the ThreadSanitizer pass
#   ZORVA_SKIP_FUZZ=1      skip the short fuzzing pass (scripts/fuzz.sh, about 10 s per harness, seed 1
#                          unless ZORVA_FUZZ_SEED says otherwise)
#   ZORVA_JOBS=N           parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

# Every include between the toolkit's folders points down the layer order.
/usr/bin/python3 scripts/check-layers.py

JOBS=${ZORVA_JOBS:-$(nproc)}
start=$(date +%s)

# One compiler cache for every clone on this machine: paths below the clone are
# hashed relative to it, so a fresh clone of the same sources hits the cache.
export CCACHE_BASEDIR=$ROOT
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
export CCACHE_NOHASHDIR=1
mkdir -p "$CCACHE_DIR" 2>/dev/null || export CCACHE_DISABLE=1

configure_and_build() {  # dir, "targets", extra cmake args...
  local dir=$1 targets=$2; shift 2
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  if [ -n "$targets" ]; then
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$JOBS" --target $targets
  else
    cmake --build "$dir" -j "$JOBS"
  fi
}

phase() { echo "== $1 ($(( $(date +%s) - start )) s)"; }

# Every build below gives the library its optimisation and the test programs -O0, and
# compiles the files of each test program together (ZORVA_TEST_UNITY): a test program
# only drives the library, and a cold build on two cores spent most of its time parsing
# GoogleTest's and the toolkit's headers again for every test file and generating their
# code at -O2. Debug information is kept to line tables, which is what a failure's
# backtrace needs.
phase "build (RelWithDebInfo)"
configure_and_build build "" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZORVA_TEST_COMPILE_OPTIONS=-O0 -DZORVA_TEST_UNITY=ON
phase "tests"
ctest --test-dir build --output-on-failure -j "$JOBS"

SAN_CC=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
SAN_FUZZ=ON
SAN_DEBUG="-O1 -gline-tables-only"
if ! command -v clang++ >/dev/null; then SAN_CC=(); SAN_FUZZ=OFF; SAN_DEBUG="-O1 -g1"; fi
if [ "${ZORVA_SKIP_FUZZ:-0}" = "1" ]; then SAN_FUZZ=OFF; fi

if [ "${ZORVA_SKIP_SANITIZE:-0}" != "1" ]; then
  phase "build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  configure_and_build build-san "" "${SAN_CC[@]}" -DCMAKE_BUILD_TYPE=Debug -DZORVA_SANITIZE=ON \
    -DZORVA_FUZZ=$SAN_FUZZ -DZORVA_BUILD_EXAMPLES=OFF -DZORVA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="$SAN_DEBUG" -DCMAKE_C_FLAGS_DEBUG="$SAN_DEBUG" -DZORVA_TEST_COMPILE_OPTIONS=-O0 \
    -DZORVA_TEST_UNITY=ON
  phase "tests under ASan/UBSan"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-san --output-on-failure -j "$JOBS"
  if [ "$SAN_FUZZ" = "ON" ]; then
    phase "short fuzzing pass"
    ZORVA_FUZZ_BUILD=$ROOT/build-san ZORVA_FUZZ_SEED=${ZORVA_FUZZ_SEED:-1} bash scripts/fuzz.sh 10
  fi
fi

if [ "${ZORVA_SKIP_TSAN:-0}" != "1" ]; then
  TSAN_FIRST='^test_(core_threads|attributes_parallel)$'
  export TSAN_OPTIONS=halt_on_error=1
  phase "build (ThreadSanitizer, thread and parallel codec tests)"
  configure_and_build build-tsan "test_core_threads test_attributes_parallel" -DCMAKE_BUILD_TYPE=Debug \
    -DZORVA_TSAN=ON -DZORVA_BUILD_EXAMPLES=OFF -DZORVA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DZORVA_TEST_COMPILE_OPTIONS=-O0 \
    -DZORVA_TEST_UNITY=ON
  phase "thread and parallel codec tests under ThreadSanitizer"
  ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -R "$TSAN_FIRST"
  phase "build (ThreadSanitizer, every test)"
  cmake --build build-tsan -j "$JOBS"
  phase "every other test under ThreadSanitizer"
  ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -E "$TSAN_FIRST"
fi

phase "all tests passed"
