#!/bin/bash
# The read road: DicosFile::Read of a 512 x 512 x 400 uint16 CT file in seven
# transfer syntaxes beside the copying limit, DCMTK and pydicom, with peak memory.
#
#   bench/read_road.sh [BUILD_DIR] [ROUNDS]
#
# Builds bench_read_road_dcmtk in BUILD_DIR (default build-bench, configured
# RelWithDebInfo when missing), runs it ROUNDS times (default 3) and prints,
# per file and reader, the fastest read over all rounds (and the spread of the
# per-round minima), the ratios to the copying limit, DCMTK (with OpenJPEG for
# JPEG 2000) and pydicom and the largest peak memory above the process's base. The raw
# JSON of each round stays in BUILD_DIR/read_road_<n>.json. The CT files are
# made once under $ZORVA_READ_ROAD_DIR (default /tmp/zorva_read_road).
# Benchmarks are not run by CI. On a loaded machine use more rounds: the
# minimum is the figure to compare.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-bench}"
rounds="${2:-3}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_read_road_dcmtk >/dev/null
jsons=()
for n in $(seq 1 "$rounds"); do
    out="$build/read_road_$n.json"
    "$build/bench/bench_read_road_dcmtk" --benchmark_format=json --benchmark_out="$out" \
        --benchmark_out_format=json ${ZORVA_READ_ROAD_FILTER:+--benchmark_filter="$ZORVA_READ_ROAD_FILTER"} >/dev/null
    jsons+=("$out")
done
/usr/bin/python3 - "${jsons[@]}" <<'EOF'
import json, sys
names = ["ct_explicit_le.dcs", "ct_implicit_le.dcs", "ct_big_endian.dcs", "ct_deflated.dcs",
         "ct_jpeg_lossless.dcs", "ct_rle.dcs", "ct_jpeg2000.dcs"]
# rounds[r][(reader, file)] = [min ms, peak MB, file MB, pixel MB] or None (skipped)
rounds = []
for path in sys.argv[1:]:
    cur = {}
    for b in json.load(open(path))["benchmarks"]:
        reader, arg = b["name"].split("/")[:2]
        if b.get("error_occurred"):
            cur.setdefault((reader, names[int(arg)]), None)
            continue
        cur[(reader, b["label"])] = [b["min_ms"], b["extra_MB"], b["file_MB"], b["pixel_MB"]]
    rounds.append(cur)
keys = []
for cur in rounds:
    for k in cur:
        if k not in keys:
            keys.append(k)
files = []
for (_, label) in keys:
    if label not in files:
        files.append(label)


def values(key):
    return [cur[key] for cur in rounds if cur.get(key)]


def ratio(key, ref):
    """Best over best, and the range of the ratios within each round."""
    a, b = values(key), values(ref)
    if not a or not b:
        return "-"
    best = min(v[0] for v in a) / min(v[0] for v in b)
    per = [cur[key][0] / cur[ref][0] for cur in rounds if cur.get(key) and cur.get(ref)]
    return "%.2f (%.2f-%.2f)" % (best, min(per), max(per))


print("%d round(s); ms: fastest over all rounds, and the slowest of the per-round minima; ratios: best / best "
      "(range of the per-round ratios)" % len(rounds))
print("%-21s %-19s %8s %8s %-19s %-19s %-19s %8s %9s" % ("file", "reader", "min ms", "max ms", "/limit",
      "/DCMTK", "/pydicom", "peak MB", "f+pix MB"))
for label in files:
    for road in ("ReadFile", "ReadMemory"):
        for reader in ("Limit_", "Toolkit_", "Toolkit1_", "Dcmtk_", "Pydicom_"):
            key = (reader + road, label)
            if key not in keys:
                continue
            v = values(key)
            if not v:
                print("%-21s %-19s %8s" % (label, reader + road, "n/a"))
                continue
            lim = ratio(key, ("Limit_" + road, label)) if reader != "Limit_" else "-"
            dcm = ratio(key, ("Dcmtk_" + road, label)) if reader != "Dcmtk_" else "-"
            py = ratio(key, ("Pydicom_" + road, label)) if reader != "Pydicom_" else "-"
            print("%-21s %-19s %8.1f %8.1f %-19s %-19s %-19s %8.1f %9.1f" % (
                label, reader + road, min(x[0] for x in v), max(x[0] for x in v), lim, dcm, py,
                max(x[1] for x in v), v[0][2] + v[0][3]))
EOF
