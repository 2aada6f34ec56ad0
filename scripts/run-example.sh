#!/usr/bin/env bash
# Installs the dependencies, builds the toolkit and runs the main example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target zorva_example
./build/examples/zorva_example "$@"
