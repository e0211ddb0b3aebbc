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

# The data directory holds the server, its password and the copies: this account's alone.
umask 077
mkdir -p "$KAVELOR_HOME"
chmod 700 "$KAVELOR_HOME"
conf="$KAVELOR_HOME/kavelor.conf"
tools/mariadb-server.sh start "$server_dir"
if [ ! -f "$conf" ]; then
    printf '[database]\nsocket=%s\n' "$server_dir/mysqld.sock" >"$conf"
fi
# The private server's root account gets a random password of its own, kept only in the data
# directory's settings; a server made by an earlier run.sh still has the installation default
# (build/kavelor.conf) and is moved over here.
tools/mariadb-server.sh own-password "$server_dir" "$conf" build/kavelor.conf

umask 022  # what the program saves (reports, sheets) keeps the usual modes
build/kavelor "$setup"
exec build/kavelor
