#!/usr/bin/env bash
# Builds Kavelor and starts it on a private MariaDB of its own under the data directory
# (~/.local/share/kavelor, or $KAVELOR_HOME).
#   ./run.sh               build, start the private server, create or upgrade the schema, run
#   ./run.sh --demo        the same, and load the demonstration data first
#   ./run.sh --stop-server stop the private server
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh

export KAVELOR_HOME=${KAVELOR_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/kavelor}
server_dir="$KAVELOR_HOME/mariadb"

case "${1:-}" in
--stop-server)
    tools/mariadb-server.sh stop "$server_dir"
    echo "Servidor privado parado."
    exit 0
    ;;
--demo) setup=--demo ;;
"") setup=--setup ;;
*) echo "uso: $0 [--demo | --stop-server]" >&2; exit 2 ;;
esac

ensure_packages "${KAVELOR_BUILD_PACKAGES[@]}" "${KAVELOR_SERVER_PACKAGES[@]}"
build_kavelor build -DBUILD_TESTING=OFF -DKAVELOR_BUILD_BENCH=OFF

mkdir -p "$KAVELOR_HOME"
first_start=
[ -d "$server_dir/data/mysql" ] || first_start=1
tools/mariadb-server.sh start "$server_dir"
if [ -n "$first_start" ]; then
    # The server account gets the password the installation settings name.
    password=$(sed -n 's/^password=//p' build/kavelor.conf | head -n 1 | sed "s/'/''/g")
    mariadb --no-defaults --socket="$server_dir/mysqld.sock" -uroot -e \
        "ALTER USER root@localhost IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('$password')"
fi
if [ ! -f "$KAVELOR_HOME/kavelor.conf" ]; then
    printf '[database]\nsocket=%s\n' "$server_dir/mysqld.sock" >"$KAVELOR_HOME/kavelor.conf"
fi

build/kavelor "$setup"
exec build/kavelor
