#!/usr/bin/env bash
# Builds Kavelor and runs every test against a throwaway MariaDB that the tests start and stop.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

ensure_packages "${KAVELOR_BUILD_PACKAGES[@]}" "${KAVELOR_SERVER_PACKAGES[@]}" \
    "${KAVELOR_TEST_PACKAGES[@]}"
# KAVELOR_TEST_CLUSTER=galera: the data-layer, registry and kit tests against a three-node
# Galera cluster on loopback (tools/galera-cluster.sh) in place of the single server.
cluster=${KAVELOR_TEST_CLUSTER:-}
labels=()
if [ -n "$cluster" ]; then
    ensure_packages "${KAVELOR_CLUSTER_PACKAGES[@]}"
    labels=(-L '^(core|db|registries|kits)$')
fi
if [ "${KAVELOR_SANITIZE:-0}" = 1 ]; then
    # The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer: any report fails.
    build_kavelor build-asan -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DKAVELOR_SANITIZE=ON \
        -DKAVELOR_TEST_CLUSTER="$cluster"
    cd build-asan
else
    build_kavelor build-tests -DBUILD_TESTING=ON -DKAVELOR_BUILD_BENCH=ON \
        -DKAVELOR_TEST_CLUSTER="$cluster"
    cd build-tests
fi
ctest --output-on-failure -j2 --timeout 900 "${labels[@]}" "$@"
