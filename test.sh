#!/usr/bin/env bash
# Builds Kavelor and runs every test against a throwaway MariaDB that the tests start and stop.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

ensure_packages "${KAVELOR_BUILD_PACKAGES[@]}" "${KAVELOR_SERVER_PACKAGES[@]}" \
    "${KAVELOR_TEST_PACKAGES[@]}"
if [ "${KAVELOR_SANITIZE:-0}" = 1 ]; then
    # The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer: any report fails.
    build_kavelor build-asan -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DKAVELOR_SANITIZE=ON
    cd build-asan
else
    build_kavelor build-tests -DBUILD_TESTING=ON -DKAVELOR_BUILD_BENCH=ON
    cd build-tests
fi
ctest --output-on-failure -j2 --timeout 900 "$@"
