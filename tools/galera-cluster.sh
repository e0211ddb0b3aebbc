#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on 127.0.0.1, in one folder: no system service.
#   galera-cluster.sh start DIR     initialise DIR at the first start, then start (or reuse) it
#   galera-cluster.sh stop DIR      stop every node (node 1 last, so it may bootstrap next time)
#   galera-cluster.sh status DIR    exit 0 when all three nodes answer and form one cluster
# Node N keeps its data in DIR/nodeN/data and listens on DIR/nodeN/mysqld.sock and on
# 127.0.0.1 port BASE+10N (gcomm BASE+10N+1, incremental transfer +2, full transfer +3), where
# BASE is KAVELOR_GALERA_PORT_BASE (24300 unless set). Root signs in without a password.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|status PASTA" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
base=${KAVELOR_GALERA_PORT_BASE:-24300}
provider=/usr/lib/galera/libgalera_smm.so
nodes=(1 2 3)
launched=()

sql_port() { echo $((base + 10 * $1)); }
gcomm_port() { echo $((base + 10 * $1 + 1)); }
ist_port() { echo $((base + 10 * $1 + 2)); }
sst_port() { echo $((base + 10 * $1 + 3)); }
node_dir() { echo "$dir/node$1"; }
sock() { echo "$(node_dir "$1")/mysqld.sock"; }
pidfile() { echo "$(node_dir "$1")/mysqld.pid"; }

source "$(dirname "${BASH_SOURCE[0]}")/find-bin.sh"

client() {
    local n=$1
    shift
    "$(find_bin mariadb mysql)" --no-defaults --socket="$(sock "$n")" -uroot \
        --connect-timeout=2 -N -B "$@"
}

ping_node() {
    "$(find_bin mariadb-admin mysqladmin)" --no-defaults --socket="$(sock "$1")" -uroot \
        --connect-timeout=2 ping >/dev/null 2>&1
}

running() {
    local p
    p=$(pidfile "$1")
    [ -f "$p" ] && kill -0 "$(cat "$p")" 2>/dev/null
}

wsrep_status() {
    client "$1" -e "show global status like '$2'" 2>/dev/null | cut -f2
}

# Node N is part of a three-node cluster and has caught up with it.
synced() {
    ping_node "$1" &&
        [ "$(wsrep_status "$1" wsrep_cluster_size)" = 3 ] &&
        [ "$(wsrep_status "$1" wsrep_local_state_comment)" = Synced ]
}

# The state-transfer scripts ship only inside Debian's mariadb-server package, whose install
# would also set up and start a system service: unpack them into a private folder instead.
sst_scripts() {
    if command -v wsrep_sst_rsync >/dev/null 2>&1; then return 0; fi
    local bin="$dir/sst/usr/bin"
    if [ ! -x "$bin/wsrep_sst_rsync" ]; then
        rm -rf "$dir/sst"
        mkdir -p "$dir/sst"
        (cd "$dir/sst" && apt-get download mariadb-server >download.log 2>&1) ||
            { echo "não foi possível baixar o pacote mariadb-server" >&2; exit 1; }
        dpkg -x "$dir"/sst/mariadb-server_*.deb "$dir/sst"
    fi
    PATH="$bin:$PATH"
    export PATH
}

# Run as root, the joiner's rsync daemon drops to "nobody" (mariadbd puts its own folder first on
# the script's PATH, so no wrapper can keep it root): the node's data folder belongs to nobody,
# still closed to everyone else, and the node folders above it can be passed through.
open_to_rsync() {
    [ "$(id -u)" = 0 ] || return 0
    local n
    for n in "${nodes[@]}"; do
        chmod 0711 "$(node_dir "$n")"
        chown nobody "$(node_dir "$n")/data"
        chmod 0700 "$(node_dir "$n")/data"
    done
}

start_node() {
    local n=$1
    shift
    local d
    d=$(node_dir "$n")
    local cluster="gcomm://127.0.0.1:$(gcomm_port 1),127.0.0.1:$(gcomm_port 2),127.0.0.1:$(gcomm_port 3)"
    local user_opt=()
    [ "$(id -u)" = 0 ] && user_opt=(--user=root)
    rm -f "$(sock "$n")"
    setsid nohup "$(find_bin mariadbd mysqld)" --no-defaults --datadir="$d/data" \
        --socket="$(sock "$n")" --pid-file="$(pidfile "$n")" --log-error="$d/error.log" \
        --bind-address=127.0.0.1 --port="$(sql_port "$n")" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --lower-case-table-names=1 --innodb-buffer-pool-size=128M \
        --innodb-flush-log-at-trx-commit=2 --default-storage-engine=InnoDB \
        --binlog-format=ROW --innodb-autoinc-lock-mode=2 \
        --wsrep-on=ON --wsrep-provider="$provider" --wsrep-cluster-name=kavelor \
        --wsrep-cluster-address="$cluster" --wsrep-node-name="node$n" \
        --wsrep-node-address="127.0.0.1:$(gcomm_port "$n")" \
        --wsrep-provider-options="base_port=$(gcomm_port "$n");ist.recv_addr=127.0.0.1:$(ist_port "$n");gcache.size=64M" \
        --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$(sst_port "$n")" \
        --wsrep-sync-wait=1 \
        ${KAVELOR_DB_EXTRA:-} "${user_opt[@]}" "$@" >/dev/null 2>&1 &
    launched[n]=$!
}

wait_for() {
    local what=$1 n=$2 tries=$3
    for _ in $(seq 1 "$tries"); do
        if "$what" "$n"; then return 0; fi
        kill -0 "${launched[n]}" 2>/dev/null || break
        sleep 0.2
    done
    echo "o nó $n do cluster em $dir não respondeu; veja $(node_dir "$n")/error.log" >&2
    tail -n 30 "$(node_dir "$n")/error.log" >&2 || true
    return 1
}

stop_node() {
    local n=$1
    running "$n" || return 0
    local pid
    pid=$(cat "$(pidfile "$n")")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
}

stop_all() {
    stop_node 3
    stop_node 2
    stop_node 1
}

set_safe_to_bootstrap() {
    sed -i "s/^safe_to_bootstrap:.*/safe_to_bootstrap: $2/" "$(node_dir "$1")/data/grastate.dat"
}

# Node 1 alone: a fresh data folder, bootstrapped once and shut down cleanly, so it carries the
# cluster's identity; nodes 2 and 3 start from copies of it and join by an incremental transfer.
initialise() {
    local n
    stop_all
    for n in "${nodes[@]}"; do rm -rf "$(node_dir "$n")/data"; mkdir -p "$(node_dir "$n")"; done
    local d1
    d1=$(node_dir 1)
    local user_opt=()
    [ "$(id -u)" = 0 ] && user_opt=(--user=root)
    "$(find_bin mariadb-install-db mysql_install_db)" --no-defaults --datadir="$d1/data" \
        --auth-root-authentication-method=normal --skip-test-db --lower-case-table-names=1 \
        "${user_opt[@]}" >"$d1/install.log" 2>&1 || { cat "$d1/install.log" >&2; exit 1; }
    start_node 1 --wsrep-new-cluster
    wait_for ping_node 1 300
    stop_node 1
    for n in 2 3; do
        cp -a "$d1/data" "$(node_dir "$n")/data"
        set_safe_to_bootstrap "$n" 0
    done
}

case "$cmd" in
start)
    [ -f "$provider" ] || { echo "falta o pacote galera-4 ($provider)" >&2; exit 1; }
    sst_scripts
    if [ -n "${KAVELOR_FRESH:-}" ] || [ ! -f "$(node_dir 1)/data/grastate.dat" ]; then
        initialise
    elif synced 1 && synced 2 && synced 3; then
        exit 0
    fi
    stop_all
    open_to_rsync
    # Nodes stop in the order 3, 2, 1, so node 1 holds the latest state and starts the cluster.
    set_safe_to_bootstrap 1 1
    start_node 1 --wsrep-new-cluster
    wait_for ping_node 1 300
    start_node 2
    start_node 3
    for n in "${nodes[@]}"; do wait_for synced "$n" 600 || { stop_all; exit 1; }; done
    ;;
stop)
    stop_all
    ;;
status)
    synced 1 && synced 2 && synced 3
    ;;
*)
    echo "uso: $0 start|stop|status PASTA" >&2
    exit 2
    ;;
esac
