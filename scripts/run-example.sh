#!/usr/bin/env bash
# Installs the dependencies, builds the toolkit and runs the main example (given this
# script's arguments), then the Python example examples/python/read_ct.py (a small CT
# built from numpy pixels, written and read back into numpy arrays) with pyZorva.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zorva_example pyZorva
./build/examples/zorva_example "$@"
PYTHONPATH=build/python /usr/bin/python3 examples/python/read_ct.py
