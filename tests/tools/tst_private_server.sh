#!/usr/bin/env bash
# The private server's secrets: a folder only its owner enters, a random root password kept only
# in the data directory's settings (0600), and a server made by an earlier run.sh (root's
# password = the installation default) moved over to a password of its own.
#   tst_private_server.sh TOOLS_FOLDER
set -euo pipefail
tools=$1
work=$(mktemp -d)
home="$work/home"
server="$home/mariadb"
conf="$home/kavelor.conf"
defaults="$work/installation.conf"
trap '"$tools/mariadb-server.sh" stop "$server" || true; rm -rf "$work"' EXIT

fail() { echo "FALHOU: $*" >&2; exit 1; }
mode() { stat -c %a "$1"; }
conf_password() { sed -n '/^\[database\]/,/^\[/s/^password=//p' "$conf"; }
# Runs SQL from standard input as root, signed in with the given password.
as_root() {
    printf '[client]\nuser=root\nsocket=%s\npassword=%s\n' "$server/mysqld.sock" "$1" \
        >"$work/login.cnf"
    chmod 600 "$work/login.cnf"
    mariadb --defaults-file="$work/login.cnf" -N
}
# Whether root's stored password is the given one (the unix_socket alternative would let a
# system root in whatever the password, so the stored hash is what is compared).
root_password_is() {
    local answer
    answer=$(printf "select count(*) from mysql.global_priv where user='root' and host='localhost' and json_value(priv, '$.authentication_string') = password('%s');\n" "$2" \
        | as_root "$1")
    [ "$answer" = 1 ]
}

printf '[database]\nuser=root\npassword=4062580\n' >"$defaults"
mkdir -p "$home"
chmod 755 "$home"

# A fresh server: its folder is private and root gets a random password of its own.
"$tools/mariadb-server.sh" start "$server"
[ "$(mode "$server")" = 700 ] || fail "pasta do servidor com modo $(mode "$server")"
printf '[database]\nsocket=%s\n[tools]\ncalculator=xcalc\n' "$server/mysqld.sock" >"$conf"
chmod 644 "$conf"
"$tools/mariadb-server.sh" own-password "$server" "$conf" "$defaults"
first=$(conf_password)
[ ${#first} -eq 32 ] || fail "senha gravada: '$first'"
[[ "$first" =~ ^[A-Za-z0-9]+$ ]] || fail "senha com caracteres especiais: '$first'"
[ "$(mode "$conf")" = 600 ] || fail "kavelor.conf com modo $(mode "$conf")"
root_password_is "$first" "$first" || fail "a senha do root não é a do kavelor.conf"
grep -qx "socket=$server/mysqld.sock" "$conf" || fail "o socket sumiu do kavelor.conf"
grep -qx 'calculator=xcalc' "$conf" || fail "as outras chaves sumiram do kavelor.conf"
[ "$(grep -c '^password=' "$conf")" = 1 ] || fail "mais de uma senha no kavelor.conf"
[ ! -e "$server/.root-login.cnf" ] || fail "o arquivo de entrada temporário ficou"

# A second start changes nothing, and tightens a folder someone opened.
chmod 755 "$server"
chmod 644 "$conf"
"$tools/mariadb-server.sh" start "$server"
"$tools/mariadb-server.sh" own-password "$server" "$conf" "$defaults"
[ "$(conf_password)" = "$first" ] || fail "a senha mudou sem motivo"
[ "$(mode "$server")" = 700 ] || fail "pasta do servidor não foi fechada"
[ "$(mode "$conf")" = 600 ] || fail "kavelor.conf não foi fechado"

# A server made by the earlier run.sh: root has the installation default and the data
# directory's settings name only the socket.
echo "ALTER USER root@localhost IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('4062580');" \
    | as_root "$first"
printf '[database]\nsocket=%s\n' "$server/mysqld.sock" >"$conf"
chmod 644 "$conf"
"$tools/mariadb-server.sh" own-password "$server" "$conf" "$defaults"
moved=$(conf_password)
[ ${#moved} -eq 32 ] && [ "$moved" != "$first" ] || fail "senha após a mudança: '$moved'"
root_password_is "$moved" "$moved" || fail "a senha do root não foi trocada"
! root_password_is "$moved" "4062580" || fail "a senha padrão ainda vale"
[ "$(mode "$conf")" = 600 ] || fail "kavelor.conf com modo $(mode "$conf") após a mudança"

# Settings that name a password the server no longer takes, and no way in (not even the
# system root's socket sign-in): nothing changes.
echo "ALTER USER root@localhost IDENTIFIED VIA mysql_native_password USING PASSWORD('outra');" \
    | as_root "$moved"
before=$(cat "$conf")
# The script itself needs no password to see the server answer.
"$tools/mariadb-server.sh" status "$server" || fail "o servidor com senha não responde"
! "$tools/mariadb-server.sh" own-password "$server" "$conf" "$defaults" 2>"$work/err" \
    || fail "trocou a senha sem conseguir entrar"
grep -q 'não foi possível entrar' "$work/err" || fail "mensagem: $(cat "$work/err")"
[ "$(cat "$conf")" = "$before" ] || fail "kavelor.conf mudou sem a senha ter mudado"

# Another local account cannot reach the socket.
if [ "$(id -u)" = 0 ] && command -v runuser >/dev/null; then
    ! runuser -u nobody -- mariadb --no-defaults --socket="$server/mysqld.sock" -uroot \
        -e 'select 1' >/dev/null 2>&1 || fail "outra conta entrou pelo socket"
fi
echo "ok"
