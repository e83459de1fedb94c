#!/usr/bin/env bash
# Builds, makes the 20-year database once (bench-data/), and prints the benchmark's medians.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/build.sh >/dev/null
# The benchmark programs are not part of the plain build: they are built here.
cmake --build build --target benchmarks --parallel "$(nproc)" >/dev/null
mkdir -p bench-data
[[ -f bench-data/VovUdid.mdb ]] || ./build/bench/makedb bench-data 20
./build/bench/bench bench-data
./build/bench/gridsbench bench-data
./build/bench/mapsbench bench-data
./build/bench/visitsbench bench-data
./build/bench/backupbench bench-data
./build/bench/prefsbench bench-data
./build/bench/reportbench bench-data
