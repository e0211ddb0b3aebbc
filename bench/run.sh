#!/usr/bin/env bash
# The benchmarks: builds, starts a throwaway MariaDB, fills it with 200,000 clients and
# 100,000 products and the large block (kavelor --scale 20), and measures the client and
# product lists, then opening the large block and saving a client kit into it; then the client
# list report of 200,000 generated rows written to PDF and opened in the preview; 40 scans
# settling a client kit in "Prestação de Contas"; then 150 numbered kit sheets to PDF against a
# bare QPainter loop; last, the time to the sign-in window shown against a bare Qt window.
#   bench/run.sh [SCALE] [TEXT] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

scale=${1:-20}
typed=${2:-MARIA}
rounds=${3:-9}
ensure_packages "${KAVELOR_BUILD_PACKAGES[@]}" "${KAVELOR_SERVER_PACKAGES[@]}" libmariadb-dev
build_kavelor build-bench -DBUILD_TESTING=OFF -DKAVELOR_BUILD_BENCH=ON
db="$PWD/build-bench/benchdb"
home="$PWD/build-bench/benchhome"
KAVELOR_FRESH=1 tools/mariadb-server.sh start "$db"
trap 'tools/mariadb-server.sh stop "$db"' EXIT
mkdir -p "$home"
printf '[database]\nsocket=%s\npassword=\n' "$db/mysqld.sock" >"$home/kavelor.conf"
KAVELOR_HOME="$home" build-bench/kavelor --scale "$scale"
build-bench/bench/bench_lists "$db/mysqld.sock" beleza "$typed" "$rounds"
build-bench/bench/bench_blocks "$db/mysqld.sock" beleza "$rounds"
build-bench/bench/bench_scans "$db/mysqld.sock" beleza 5
build-bench/bench/bench_reports "$rounds"
QT_QPA_PLATFORM=offscreen build-bench/bench/bench_sheets 5 150
build-bench/bench/bench_backup "$db/mysqld.sock" beleza 3
KAVELOR_HOME="$home" build-bench/bench/bench_startup build-bench/kavelor \
    build-bench/bench/bench_barewindow "$rounds"
