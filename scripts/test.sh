#!/usr/bin/env bash
# Installs the dependencies, builds the toolkit, its tests, benchmarks and
# examples, and runs every test: once in the normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the thread tests once
# more under ThreadSanitizer, then runs each fuzz harness briefly. Exits non-zero on any failure.
#   ZORVA_SKIP_SANITIZE=1  skip the ASan/UBSan pass
#   ZORVA_SKIP_TSAN=1      skip the ThreadSanitizer pass
#   ZORVA_SKIP_FUZZ=1      skip the short fuzzing pass (scripts/fuzz.sh, about 10 s per harness, seed 1
#                          unless ZORVA_FUZZ_SEED says otherwise)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/install-deps.sh

JOBS=$(nproc)
start=$(date +%s)

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

echo "== build (RelWithDebInfo)"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests"
ctest --test-dir build --output-on-failure -j "$JOBS"

if [ "${ZORVA_SKIP_SANITIZE:-0}" != "1" ]; then
  echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DZORVA_SANITIZE=ON \
    -DZORVA_BUILD_EXAMPLES=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
  echo "== tests under ASan/UBSan"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"
fi

if [ "${ZORVA_SKIP_TSAN:-0}" != "1" ] && [ -d tests/core/threads ]; then
  echo "== build (ThreadSanitizer, thread tests only)"
  cmake -S "$ROOT" -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVA_TSAN=ON \
    -DZORVA_BUILD_EXAMPLES=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
  cmake --build build-tsan -j "$JOBS" --target test_core_threads
  echo "== thread tests under ThreadSanitizer"
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -R '^test_core_threads$'
fi

if [ "${ZORVA_SKIP_FUZZ:-0}" != "1" ]; then
  echo "== short fuzzing pass"
  ZORVA_FUZZ_SEED=${ZORVA_FUZZ_SEED:-1} bash scripts/fuzz.sh 10
fi

echo "== all tests passed in $(( $(date +%s) - start )) s"
