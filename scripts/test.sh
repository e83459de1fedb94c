#!/usr/bin/env bash
# Fresh Debian 12 machine to passing tests: install what is missing, build, check the formatting, run every
# test headless, then run them all once more built with AddressSanitizer and UBSan, beside the settings fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
# Two tests per core: a test spends much of its time waiting for the disk, and each has folders of its own.
jobs=$((2 * $(nproc)))
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$jobs"
# The sanitizer build makes the settings fuzz driver first. It feeds the settings reader 100,000 random and
# mutated files (scripts/fuzz-settings.sh) on one core while the rest of that build compiles and its tests run;
# what it says is shown after them.
bash scripts/build.sh sanitize --target SettingsFuzz
fuzz_log=$(mktemp)
fuzz=
trap '[[ -z $fuzz ]] || kill "$fuzz" 2>/dev/null; rm -f "$fuzz_log"' EXIT
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout 600 build-sanitize/tests/SettingsFuzz 100000 >"$fuzz_log" 2>&1 &
fuzz=$!
bash scripts/build.sh sanitize
status=0
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --timeout 900 --parallel "$jobs" || status=$?
wait "$fuzz" || status=$?
fuzz=
cat "$fuzz_log"
exit "$status"
