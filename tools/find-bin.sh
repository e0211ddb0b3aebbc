# Sourced by the server scripts: find_bin NAME... prints the first of the named programs found
# on the PATH or in the usual system folders (sbin is often off a user's PATH).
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
