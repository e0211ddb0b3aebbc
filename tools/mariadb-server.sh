#!/usr/bin/env bash
# A MariaDB server of our own in one folder: no system service, no port, just a socket.
#   mariadb-server.sh start DIR     initialise DIR at the first start, then start (or reuse) it
#   mariadb-server.sh stop DIR      stop it
#   mariadb-server.sh status DIR    exit 0 when it answers
#   mariadb-server.sh own-password DIR CONF [DEFAULTS]
#                                   gives the running server's root account a random password
#                                   of its own, kept only in CONF (written 0600), unless the
#                                   password CONF names already signs in
# The socket is DIR/mysqld.sock; root signs in through it without a password until the caller
# sets one. DIR is the owner's alone (0700), so no other local account reaches the socket.
set -euo pipefail
umask 077

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|status|own-password PASTA" >&2; exit 2; }
mkdir -p "$dir"
chmod 700 "$dir"
dir=$(cd "$dir" && pwd)
sock="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"

source "$(dirname "${BASH_SOURCE[0]}")/find-bin.sh"

# A refused sign-in still answers the ping, so no password is needed here.
ping_server() {
    "$(find_bin mariadb-admin mysqladmin)" --no-defaults --socket="$sock" -uroot \
        --connect-timeout=2 ping >/dev/null 2>&1
}

# The password key of the [database] section of an INI file, empty when it has none.
conf_password() {
    [ -f "$1" ] || return 0
    sed -n '/^\[database\]/,/^\[/s/^password=//p' "$1" | head -n 1
}

# Whether root signs in with the given password. It goes through a 0600 option file in DIR,
# never on a command line that other accounts could read in the process list.
login_file="$dir/.root-login.cnf"
signs_in_with() {
    printf '[client]\nuser=root\nsocket=%s\npassword=%s\n' "$sock" "$1" >"$login_file"
    "$(find_bin mariadb mysql)" --defaults-file="$login_file" --connect-timeout=5 \
        -e 'select 1' >/dev/null 2>&1
}

own_password() {
    local conf=$1 defaults=${2:-}
    new_conf="$conf.new"
    trap 'rm -f "$login_file" "$new_conf"' EXIT
    if [ -f "$conf" ]; then
        chmod 600 "$conf"
        local current
        current=$(conf_password "$conf")
        if [ -n "$current" ] && signs_in_with "$current"; then
            return 0
        fi
    fi
    # A server made by an earlier run.sh has the installation's default password; a new one
    # has none yet.
    local signed_in=
    if [ -n "$defaults" ] && [ -n "$(conf_password "$defaults")" ] \
        && signs_in_with "$(conf_password "$defaults")"; then
        signed_in=1
    elif signs_in_with ""; then
        signed_in=1
    fi
    if [ -z "$signed_in" ]; then
        echo "não foi possível entrar como root no servidor em $dir para lhe dar uma senha" \
             "própria; confira database/password em $conf" >&2
        return 1
    fi
    # Letters and digits only: nothing the settings file or the SQL text would need to escape.
    local password
    password=$(head -c 24 /dev/urandom | base64 | tr '+/' 'xy')
    [ ${#password} -eq 32 ] || { echo "senha aleatória inválida" >&2; return 1; }
    # The new settings are ready before the password changes, so a failure leaves the old ones.
    if [ -f "$conf" ]; then
        NEW_PASSWORD=$password awk '
            /^\[/ { in_db = ($0 == "[database]") }
            in_db && /^password=/ { next }
            { print }
            in_db && $0 == "[database]" && !done { print "password=" ENVIRON["NEW_PASSWORD"]; done = 1 }
            END { if (!done) { print "[database]"; print "password=" ENVIRON["NEW_PASSWORD"] } }
        ' "$conf" >"$new_conf"
    else
        printf '[database]\npassword=%s\n' "$password" >"$new_conf"
    fi
    chmod 600 "$new_conf"
    # The statement goes through standard input, not the command line.
    printf "ALTER USER root@localhost IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('%s');\n" \
        "$password" | "$(find_bin mariadb mysql)" --defaults-file="$login_file"
    mv "$new_conf" "$conf"
    rm -f "$login_file"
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
own-password)
    [ -n "${3:-}" ] || { echo "uso: $0 own-password PASTA ARQUIVO.conf [PADRÕES.conf]" >&2; exit 2; }
    own_password "$3" "${4:-}"
    ;;
*)
    echo "uso: $0 start|stop|status|own-password PASTA" >&2
    exit 2
    ;;
esac
