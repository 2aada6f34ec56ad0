#!/usr/bin/env bash
# Installs the dependencies, checks that every include between the toolkit's
# folders points down the layer order, builds the toolkit, its tests, benchmarks and
# examples, and runs every test twice: in the normal build (g++) and under
# AddressSanitizer + UndefinedBehaviorSanitizer; runs each fuzz harness briefly; and
# runs the test programs that start threads or share objects between threads (CTest
# label "thread", the table in tests/CMakeLists.txt) under ThreadSanitizer. What only
# one thread touches is checked by the ASan/UBSan pass. Every build treats warnings as
# errors (ZORVA_WERROR). The ASan/UBSan build is made with clang and coverage
# instrumentation, so that the same objects serve the sanitizer tests and the fuzz
# harnesses. The ThreadSanitizer build is made with g++ (clang's static runtime brings
# its own operator new, which clashes with the counting ones of the memory tests), the
# library at -O1 and the test programs at -O0 with line tables only, and builds only
# the labelled programs and the layers they link. Sanitizer builds take the plain code
# path (no multiversioned functions). Any ThreadSanitizer report fails the run
# (halt_on_error); no suppressions are needed. The Python module is tested in the
# normal pass (test_python, every Python test) and in the ASan/UBSan pass: there the
# module links clang's shared AddressSanitizer runtime, which CTest preloads into the
# uninstrumented /usr/bin/python3 for the lifetime tests (test_python_lifetime_asan);
# the threads it reaches (the codec pool) are those the C++ tests run under
# ThreadSanitizer. The normal pass compiles the Python module first, without the
# compiler cache, and prints its compile CPU time (docs/development.md). Each pass prints its
# wall time when it ends, and the run ends with a table of every pass's time and the
# total (also when a pass fails). The normal pass also runs the code tour of README.md
# (examples/tour: tests tour_cpp and tour_python) and scripts/check-readme.py
# (check_readme), which keeps README.md's code blocks verbatim parts of the tour.
# Exits non-zero on any failure.
#   ZORVA_SKIP_SANITIZE=1  skip the ASan/UBSan pass (and the fuzz pass, which uses its build)
#   ZORVA_SKIP_TSAN=1      skip the ThreadSanitizer pass
#   ZORVA_SKIP_FUZZ=1      skip the short fuzzing pass (scripts/fuzz.sh, about 10 s per harness, seed 1
#                          unless ZORVA_FUZZ_SEED says otherwise)
#   ZORVA_JOBS=N           parallel jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

# The time of each pass: phase ends the pass running (printing its wall time) and starts
# the next; the table of every pass and the total is printed on exit, also after a failure.
run_start=$(date +%s)
pass_name=""
pass_start=$run_start
pass_names=()
pass_times=()
minutes() { printf '%d:%02d' $(( $1 / 60 )) $(( $1 % 60 )); }
end_pass() {
  if [ -n "$pass_name" ]; then
    local elapsed=$(( $(date +%s) - pass_start ))
    pass_names+=("$pass_name")
    pass_times+=("$elapsed")
    echo "== $pass_name: $(minutes "$elapsed") (${elapsed} s)"
  fi
  pass_name=""
}
phase() {
  end_pass
  pass_name=$1
  pass_start=$(date +%s)
  echo "== $1"
}
summary() {
  local status=$?
  local failed=$pass_name
  end_pass
  echo
  echo "== time of each pass (m:ss)"
  local i
  for i in "${!pass_names[@]}"; do
    local mark=""
    if [ "$status" -ne 0 ] && [ "${pass_names[$i]}" = "$failed" ]; then mark="  (failed)"; fi
    printf '   %-60s %7s%s\n' "${pass_names[$i]}" "$(minutes "${pass_times[$i]}")" "$mark"
  done
  printf '   %-60s %7s\n' "total" "$(minutes $(( $(date +%s) - run_start )))"
  if [ "$status" -eq 0 ]; then echo "== all tests passed"; else echo "== FAILED (exit status $status)"; fi
}
trap summary EXIT

phase "dependencies and layer check"
bash scripts/install-deps.sh

# Every include between the toolkit's folders points down the layer order.
/usr/bin/python3 scripts/check-layers.py

JOBS=${ZORVA_JOBS:-$(nproc)}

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

# Every build below gives the library its optimisation and the test programs -O0, and
# compiles the files of each test program together (ZORVA_TEST_UNITY): a test program
# only drives the library, and a cold build on two cores spent most of its time parsing
# GoogleTest's and the toolkit's headers again for every test file and generating their
# code at -O2. Debug information is kept to line tables, which is what a failure's
# backtrace needs. Every build treats warnings as errors; third-party headers are
# system includes and give none.
# Compiles the Python module's units and its shared machinery without the compiler cache
# (the toolkit's libraries are built first, through the cache; the module's objects of an
# earlier run are removed) and prints their compile CPU time (user + system, seconds), so
# that a change that adds binding code shows what it costs: compare the figure before and
# after it on one machine. It does not fail the command: the same units measure from under
# 300 s to over 800 s on one kind of machine, idle or beside other builds, so no fixed
# figure tells a grown module from a slow machine. Skipped when the module is not
# configured (no pybind11).
python_compile_time() {  # build dir
  local dir=$1
  if [ ! -d "$dir/python/CMakeFiles/pyZorva.dir" ]; then
    echo "== the Python module is not configured: no compile time to print"
    return 0
  fi
  cmake --build "$dir" -j "$JOBS" --target zorva_python_deps
  find "$dir/python/CMakeFiles/pyZorva.dir" "$dir/python/CMakeFiles/zorva_python_common.dir" -name '*.o' -delete
  local cpu
  cpu=$(CCACHE_DISABLE=1 /usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=sys.stderr)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.1f" % (r.ru_utime + r.ru_stime))' cmake --build "$dir" -j "$JOBS" --target pyZorva)
  echo "== Python module compile CPU time: ${cpu} s (${JOBS} jobs)"
}

phase "build (RelWithDebInfo)"
cmake -S "$ROOT" -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DZORVA_TEST_COMPILE_OPTIONS=-O0 -DZORVA_TEST_UNITY=ON -DZORVA_WERROR=ON >/dev/null
python_compile_time build
configure_and_build build ""
# The unity build above lets a test file lean on the includes of the file before it:
# each test source is parsed alone too, so a plain build of the tree never stops on a
# missing include.
phase "test sources compile alone"
/usr/bin/python3 scripts/check-test-sources.py build "$JOBS"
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
    -DZORVA_TEST_UNITY=ON -DZORVA_WERROR=ON
  phase "tests under ASan/UBSan"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-san --output-on-failure -j "$JOBS"
  if [ "$SAN_FUZZ" = "ON" ]; then
    phase "short fuzzing pass"
    ZORVA_FUZZ_BUILD=$ROOT/build-san ZORVA_FUZZ_SEED=${ZORVA_FUZZ_SEED:-1} bash scripts/fuzz.sh 10
  fi
fi

if [ "${ZORVA_SKIP_TSAN:-0}" != "1" ]; then
  # Only the programs labelled "thread" (and the layers they link): the target
  # tests_thread of tests/CMakeLists.txt depends on exactly them.
  export TSAN_OPTIONS=halt_on_error=1
  phase "build (ThreadSanitizer, test programs labelled thread)"
  configure_and_build build-tsan tests_thread -DCMAKE_BUILD_TYPE=Debug \
    -DZORVA_TSAN=ON -DZORVA_BUILD_EXAMPLES=OFF -DZORVA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DZORVA_TEST_COMPILE_OPTIONS=-O0 \
    -DZORVA_TEST_UNITY=ON -DZORVA_WERROR=ON
  phase "tests labelled thread under ThreadSanitizer"
  ctest --test-dir build-tsan --output-on-failure -j "$JOBS" -L '^thread$'
fi

end_pass
