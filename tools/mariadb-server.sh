#!/usr/bin/env bash
# A MariaDB server of our own in one folder: no system service, no port, just a socket.
#   mariadb-server.sh start DIR     initialise DIR at the first start, then start (or reuse) it
#   mariadb-server.sh stop DIR      stop it
#   mariadb-server.sh status DIR    exit 0 when it answers
# The socket is DIR/mysqld.sock; root signs in through it without a password until the caller
# sets one.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|status PASTA" >&2; exit 2; }
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
sock="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"

find_bin() {
    for b in "$@"; do
        if command -v "$b" >/dev/null 2>&1; then command -v "$b"; return 0; fi
        for d in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
            [ -x "$d/$b" ] && { echo "$d/$b"; return 0; }
        done
    done
    echo "não encontrado: $*" >&2
    return 1
}

ping_server() {
    "$(find_bin mariadb-admin mysqladmin)" --no-defaults --socket="$sock" -uroot \
        ${KAVELOR_DB_ROOT_PASSWORD:+-p"$KAVELOR_DB_ROOT_PASSWORD"} \
        --connect-timeout=2 ping >/dev/null 2>&1
}

running() {
    [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null
}

case "$cmd" in
start)
    if [ -n "${KAVELOR_FRESH:-}" ]; then
        # A throwaway server: whatever ran here before goes.
        "$0" stop "$dir"
        rm -rf "$dir/data"
    elif running && ping_server; then
        exit 0
    fi
    if [ ! -d "$dir/data/mysql" ]; then
        rm -rf "$dir/data"
        user_opt=()
        [ "$(id -u)" = 0 ] && user_opt=(--user=root)
        "$(find_bin mariadb-install-db mysql_install_db)" --no-defaults --datadir="$dir/data" \
            --auth-root-authentication-method=normal --skip-test-db --lower-case-table-names=1 "${user_opt[@]}" \
            >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; exit 1; }
    fi
    user_opt=()
    [ "$(id -u)" = 0 ] && user_opt=(--user=root)
    rm -f "$sock"
    setsid nohup "$(find_bin mariadbd mysqld)" --no-defaults --datadir="$dir/data" --socket="$sock" \
        --pid-file="$pidfile" --skip-networking --log-error="$dir/error.log" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --lower-case-table-names=1 --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 \
        ${KAVELOR_DB_EXTRA:-} "${user_opt[@]}" >/dev/null 2>&1 &
    for _ in $(seq 1 300); do
        if ping_server; then exit 0; fi
        sleep 0.1
    done
    echo "o servidor MariaDB em $dir não respondeu; veja $dir/error.log" >&2
    tail -n 20 "$dir/error.log" >&2 || true
    exit 1
    ;;
stop)
    if running; then
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 300); do
            kill -0 "$pid" 2>/dev/null || exit 0
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    ;;
status)
    running && ping_server
    ;;
*)
    echo "uso: $0 start|stop|status PASTA" >&2
    exit 2
    ;;
esac
