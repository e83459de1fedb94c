#!/usr/bin/env bash
# Feeds the settings reader 100,000 random and mutated files in the AddressSanitizer and UBSan build; any
# crash, hang or sanitizer report fails. Usage: bash scripts/fuzz-settings.sh [runs] [seed]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh sanitize --target SettingsFuzz >/dev/null
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout 600 build-sanitize/tests/SettingsFuzz "${1:-100000}" "${2:-20041015}"
