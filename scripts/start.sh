#!/usr/bin/env bash
# Fresh Debian 12 machine to running program: install what is missing, build, start from build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display here: start reravi with  xvfb-run -a $(pwd)/build/reravi"
    exit 0
fi
exec ./build/reravi
