#!/usr/bin/env bash
# Installs the Debian packages a command needs when any is missing. Sourced by run.sh and test.sh.

KAVELOR_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-mysql
    libsodium-dev libquazip1-qt6-dev libgl-dev libzint-dev)
# The server binaries only: mariadb-server would also install and start a system service.
KAVELOR_SERVER_PACKAGES=(mariadb-server-core mariadb-client)
KAVELOR_TEST_PACKAGES=(poppler-utils python3-openpyxl xvfb xauth imagemagick fonts-dejavu-core
    fonts-liberation2 zbar-tools openssl)
# Only the cluster run (tools/galera-cluster.sh): the Galera library and what its state transfer
# calls. The transfer scripts themselves come unpacked from mariadb-server's package.
KAVELOR_CLUSTER_PACKAGES=(galera-4 rsync iproute2)

ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Instalando pacotes: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# build_kavelor DIR [CMAKE OPTION...]: configures and builds everything the options ask for.
build_kavelor() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}
