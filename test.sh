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
build_kavelor build-tests -DBUILD_TESTING=ON -DKAVELOR_BUILD_BENCH=ON \
    -DKAVELOR_TEST_CLUSTER="$cluster"
cd build-tests
ctest --output-on-failure -j2 --timeout 900 "${labels[@]}" "$@"
