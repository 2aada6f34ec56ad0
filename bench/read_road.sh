#!/bin/bash
# The read road: DicosFile::Read of a 512 x 512 x 400 uint16 CT file in six
# transfer syntaxes beside DCMTK and pydicom, with peak memory.
#
#   bench/read_road.sh [BUILD_DIR] [ROUNDS]
#
# Builds bench_read_road_dcmtk in BUILD_DIR (default build-bench, configured
# RelWithDebInfo when missing), runs it ROUNDS times (default 3) and prints,
# per file and reader, the fastest read over all rounds, the ratios to DCMTK
# and pydicom and the largest peak memory above the process's base. The raw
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
best = {}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        if b.get("error_occurred"):
            # No label on a skipped run: the file comes from the argument.
            names = ["ct_explicit_le.dcs", "ct_implicit_le.dcs", "ct_big_endian.dcs",
                     "ct_deflated.dcs", "ct_jpeg_lossless.dcs", "ct_rle.dcs"]
            reader, arg = b["name"].split("/")[:2]
            best.setdefault((reader, names[int(arg)]), None)
            continue
        reader, label = b["name"].split("/")[0], b["label"]
        cur = best.get((reader, label))
        ms, mb = b["min_ms"], b["extra_MB"]
        if cur is None:
            best[(reader, label)] = [ms, mb, b["file_MB"], b["pixel_MB"]]
        else:
            cur[0] = min(cur[0], ms)
            cur[1] = max(cur[1], mb)
files = []
for (_, label) in best:
    if label not in files:
        files.append(label)
print("%-22s %-19s %9s %9s %9s %9s %11s" % ("file", "reader", "min ms", "/DCMTK", "/pydicom", "peak MB", "file+pix MB"))
for label in files:
    for road in ("ReadFile", "ReadMemory"):
        dcmtk = best.get(("Dcmtk_" + road, label))
        py = best.get(("Pydicom_ReadFile", label)) if road == "ReadFile" else None
        for reader in ("Toolkit_" + road, "Dcmtk_" + road, "Pydicom_" + road):
            if (reader, label) not in best:
                continue
            v = best[(reader, label)]
            if v is None:
                print("%-22s %-19s %9s" % (label, reader, "n/a"))
                continue
            r1 = "%.2f" % (v[0] / dcmtk[0]) if dcmtk else "-"
            r2 = "%.2f" % (v[0] / py[0]) if py else "-"
            print("%-22s %-19s %9.1f %9s %9s %9.1f %11.1f" % (label, reader, v[0], r1, r2, v[1], v[2] + v[3]))
EOF
