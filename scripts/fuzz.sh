#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each harness for a fixed,
# bounded time. Exits non-zero on any finding (crash, leak, timeout, out of
# memory, sanitizer report) and leaves the input that showed it in
# build-fuzz/findings/<harness>/.
#
#   scripts/fuzz.sh [SECONDS_PER_HARNESS]     (default 10: about 2 minutes for all thirteen)
#
# Harnesses: fuzz_jpeg8, fuzz_jpeg12, fuzz_jpeg16, fuzz_rle, fuzz_j2k (one codec
# frame each, the image description in the first 6 bytes), fuzz_read_buffer
# (DicosFile::Read of a MemoryBuffer), fuzz_network_explicit, fuzz_network_implicit
# and fuzz_network_rle (DicosFile::ReadForNetworkProtocol), fuzz_pdu (the readers of
# the upper-layer PDUs: association request, accept and reject, release, abort),
# fuzz_pdatatf (PDataTF::Read and the receiver's MessageAssembler), fuzz_command (the
# DIMSE command reader), fuzz_identifier (the query/retrieve identifier reader).
# Seeds: valid files of every transfer syntax written by fuzz/make_seeds.py (pydicom,
# DCMTK, opj_compress) and by the toolkit itself (fuzz/write_seeds.cpp), DCMTK's
# association requests and the toolkit's PDUs, plus the regression corpus
# tests/data/corpus/; the growing corpus is kept in
# build-fuzz/corpus/<harness>/ between runs.
#
# Longer run (before a release, or after a change to the stream, pixel-data or
# codec code): half an hour per harness, all harnesses at once:
#   ZORVA_FUZZ_PARALLEL=1 scripts/fuzz.sh 1800
# Environment:
#   ZORVA_FUZZ_PARALLEL=1        run the harnesses side by side (one core each)
#   ZORVA_FUZZ_ONLY="a b"        run only these harnesses
#   ZORVA_FUZZ_REQUIRE_MESSAGE=1 also treat a read that fails without an ErrorLog message as a finding
#   ZORVA_FUZZ_BUILD=DIR         build folder (default build-fuzz; one configured with ZORVA_FUZZ=ON is reused)
#   ZORVA_FUZZ_SEED=N            fixed random seed (the test run uses 1, so that a short pass on a
#                                slower machine explores a prefix of what the same pass explores here)
# A finding's input belongs in tests/data/corpus/ (see tests/corpus/CorpusTest.cpp), which
# the normal test run (test_corpus) reads through the same entry points.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_PER_HARNESS=${1:-10}
BUILD=${ZORVA_FUZZ_BUILD:-$ROOT/build-fuzz}
HARNESSES=${ZORVA_FUZZ_ONLY:-"fuzz_jpeg8 fuzz_jpeg12 fuzz_jpeg16 fuzz_rle fuzz_j2k fuzz_read_buffer fuzz_network_explicit fuzz_network_implicit fuzz_network_rle fuzz_pdu fuzz_pdatatf fuzz_command fuzz_identifier"}

echo "== build the harnesses (clang, ASan + UBSan, libFuzzer)"
# A folder already configured with ZORVA_FUZZ=ON (the test run's sanitizer build) is
# reused as it is, so the library is not compiled a second time.
if ! grep -q '^ZORVA_FUZZ:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DZORVA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZORVA_BUILD_TESTS=OFF -DZORVA_BUILD_BENCH=OFF -DZORVA_BUILD_EXAMPLES=OFF >/dev/null
fi
cmake --build "$BUILD" --target fuzzers -j "$(nproc)"

echo "== seeds"
rm -rf "$BUILD/seeds"
/usr/bin/python3 fuzz/make_seeds.py "$BUILD/seeds"
"$BUILD/fuzz/zorva_seed_writer" "$BUILD/seeds"

# The regression corpus folder that each harness replays first.
regression_dir() {
  case $1 in
    fuzz_read_buffer) echo read ;;
    fuzz_network_explicit) echo network_explicit ;;
    fuzz_network_implicit) echo network_implicit ;;
    fuzz_*) echo "${1#fuzz_}" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {  # harness -> exit status of libFuzzer
  local h=$1
  local corpus=$BUILD/corpus/$h findings=$BUILD/findings/$h
  mkdir -p "$corpus" "$findings"
  cp -n "$BUILD/seeds/$h"/* "$corpus"/ 2>/dev/null || true
  local regression=$ROOT/tests/data/corpus/$(regression_dir "$h")
  local dirs=("$corpus")
  if [ -d "$regression" ]; then dirs+=("$regression"); fi
  local seed=()
  if [ -n "${ZORVA_FUZZ_SEED:-}" ]; then seed=(-seed="$ZORVA_FUZZ_SEED"); fi
  # New inputs go to the first folder only; the regression folder is read, never written.
  "$BUILD/fuzz/$h" "${seed[@]}" -max_total_time="$SECONDS_PER_HARNESS" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" >"$findings/log" 2>&1
}

status=0
declare -A pids
for h in $HARNESSES; do
  if [ "${ZORVA_FUZZ_PARALLEL:-0}" = "1" ]; then
    run_one "$h" & pids[$h]=$!
  else
    echo "== $h (${SECONDS_PER_HARNESS} s)"
    if run_one "$h"; then
      grep -E "^stat::number_of_executed_units" "$BUILD/findings/$h/log" || true
    else
      echo "FINDING in $h: see $BUILD/findings/$h/"; tail -n 40 "$BUILD/findings/$h/log"; status=1
    fi
  fi
done
if [ "${ZORVA_FUZZ_PARALLEL:-0}" = "1" ]; then
  for h in "${!pids[@]}"; do
    if wait "${pids[$h]}"; then
      echo "== $h: $(grep -E '^stat::number_of_executed_units' "$BUILD/findings/$h/log" || true)"
    else
      echo "FINDING in $h: see $BUILD/findings/$h/"; tail -n 40 "$BUILD/findings/$h/log"; status=1
    fi
  done
fi
if [ $status -eq 0 ]; then echo "== no findings"; fi
exit $status
