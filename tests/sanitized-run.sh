#!/usr/bin/env bash
# Runs a test command of the sanitizer build (cmake -DZEB_SANITIZE=ON): a report of
# AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer fails it. The leak suppressions
# name the Qt and font libraries' own allocations at exit only; a leak of our code is reported.
# Programs the test starts inherit these options.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_invalid_pointer_pairs=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan-qt.supp:print_suppressions=0"
exec "$@"
