#!/usr/bin/env bash
# Builds Kavelor and runs every test against a throwaway MariaDB that the tests start and stop.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

ensure_packages "${KAVELOR_BUILD_PACKAGES[@]}" "${KAVELOR_SERVER_PACKAGES[@]}" \
    "${KAVELOR_TEST_PACKAGES[@]}"
build_kavelor build-tests -DBUILD_TESTING=ON -DKAVELOR_BUILD_BENCH=ON
cd build-tests
ctest --output-on-failure -j2 --timeout 900 "$@"
