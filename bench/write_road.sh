#!/bin/bash
# The write road: read + write of a 512 x 512 x 400 uint16 CT into a tmpfs
# folder by the toolkit beside dcmconv +te, dcmcrle and dcmcjpeg +e1.
#
#   bench/write_road.sh [BUILD_DIR] [ROUNDS]
#
# Builds bench_write_road in BUILD_DIR (default build-bench, configured
# RelWithDebInfo when missing), runs it ROUNDS times (default 2) and prints,
# per road, the fastest wall and CPU time over all rounds, the ratios to the
# DCMTK tool doing the same work and the largest peak resident size. The raw
# JSON of each round stays in BUILD_DIR/write_road_<n>.json. Benchmarks are
# not run by CI; on a loaded machine use more rounds and read the CPU ratio
# beside the wall ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build-bench}"
rounds="${2:-2}"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_write_road >/dev/null
jsons=()
for n in $(seq 1 "$rounds"); do
    out="$build/write_road_$n.json"
    "$build/bench/bench_write_road" --benchmark_format=json --benchmark_out="$out" \
        --benchmark_out_format=json >/dev/null
    jsons+=("$out")
done
/usr/bin/python3 - "${jsons[@]}" <<'PY'
import json, sys
best = {}
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        if b.get("error_occurred"):
            continue
        who = b["label"]
        cur = best.setdefault(who, [1e30, 1e30, 0.0, b["pixel_MB"]])
        cur[0] = min(cur[0], b["min_ms"])
        cur[1] = min(cur[1], b["min_cpu_ms"])
        cur[2] = max(cur[2], b["peak_MB"])
peers = {"toolkit_explicit": "dcmconv_te", "toolkit_rle": "dcmcrle", "toolkit_jpeg": "dcmcjpeg_e1"}
print("%-18s %10s %10s %8s %8s %9s" % ("road", "wall ms", "cpu ms", "/wall", "/cpu", "peak MiB"))
for who, v in best.items():
    peer = best.get(peers.get(who, ""))
    rw = "%.2f" % (v[0] / peer[0]) if peer else "-"
    rc = "%.2f" % (v[1] / peer[1]) if peer else "-"
    print("%-18s %10.0f %10.0f %8s %8s %9.1f" % (who, v[0], v[1], rw, rc, v[2]))
PY
