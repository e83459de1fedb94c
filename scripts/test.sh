#!/usr/bin/env bash
# Fresh Debian 12 machine to passing tests: install what is missing, build, check the formatting, run every
# test headless, then run them all once more built with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$(nproc)"
bash scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --timeout 900 --parallel "$(nproc)"
# The settings reader fed 100,000 random and mutated files (scripts/fuzz-settings.sh), in the same build.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout 600 build-sanitize/tests/SettingsFuzz 100000
