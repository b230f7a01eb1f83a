#!/bin/sh
# Runs a built program as a process and checks what a user of it sees.
#
#   program_test.sh output         PROGRAM EXPECTED  exact bytes, exit status 0, empty stderr
#   program_test.sh write-errors   PROGRAM           a failed write is reported, exit status 1
#   program_test.sh writes         PROGRAM per-line EXPECTED
#                                  standard output is written once per line of EXPECTED
#   program_test.sh writes         PROGRAM once EXPECTED
#                                  standard output is written once, however long EXPECTED is
#   program_test.sh no-cxx-runtime PROGRAM           the binary loads a C library and no C++ runtime
#
# Exit status 77 means the check cannot run here (CTest reports it as skipped). GRAPHS_REFRESH_HINT
# is shown when PROGRAM ran, succeeded and printed something else than EXPECTED; GRAPHS_SANITIZED
# set to 1 says that PROGRAM was built with the sanitizers.
set -u
mode=$1
program=$2
name=$(basename "$program")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

fail() {
    echo "FAIL: $name: $*" >&2
    status=1
}

# How a process with exit status $1, as the shell reports it, ended.
ending() {
    if [ "$1" -gt 128 ]; then
        echo "was killed by signal $(($1 - 128)) ($(kill -l "$(($1 - 128))" 2>/dev/null || echo '?'))"
    else
        echo "exited with status $1"
    fi
}

# $1 describes how standard output was set up, $2 is the exit status, $3 the stderr file and $4
# the reason the one line on stderr must give.
expect_write_error() {
    [ "$2" -eq 1 ] || fail "$1: exit status $2 after a failed write, expected 1"
    printf '%s: write error: %s\n' "$name" "$4" >"$tmp/expected-err"
    cmp -s "$tmp/expected-err" "$3" ||
        fail "$1: expected '$(cat "$tmp/expected-err")' on stderr, got: $(cat "$3")"
}

case $mode in
output)
    "$program" >"$tmp/out" 2>"$tmp/err" </dev/null
    rc=$?
    [ "$rc" -eq 0 ] || fail "$(ending "$rc"), expected exit status 0"
    [ ! -s "$tmp/err" ] || fail "standard error is not empty: $(cat "$tmp/err")"
    # As git diff shows a change: - the expected line, + the line printed now.
    if ! cmp -s "$3" "$tmp/out"; then
        fail "standard output differs from $3:"
        diff -u "$3" "$tmp/out" |
            sed -e "1s|^--- .*|--- $3 (expected)|" -e "2s|^+++ .*|+++ what $name prints now|" >&2
        [ "$rc" -ne 0 ] || echo "${GRAPHS_REFRESH_HINT:-}" >&2
    fi
    ;;
write-errors)
    checked=0
    if [ -c /dev/full ]; then
        "$program" >/dev/full 2>"$tmp/err"
        expect_write_error "stdout on /dev/full" $? "$tmp/err" "No space left on device"
        checked=1
    fi
    "$program" >&- 2>"$tmp/err"
    expect_write_error "stdout closed" $? "$tmp/err" "Bad file descriptor"
    [ "$checked" -eq 1 ] || echo "note: no /dev/full here; checked a closed stdout only"
    ;;
writes)
    # Counting write system calls needs strace and the right to trace.
    command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null || exit 77
    # LeakSanitizer cannot run under a tracer; the other tests check for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -e trace=write -o "$tmp/trace" "$program" >"$tmp/out" || fail "program failed"
    case $3 in
    per-line) expected=$(awk 'END { print NR }' "$4") ;;
    *) expected=1 ;;
    esac
    count=$(grep -c '^write(1,' "$tmp/trace")
    [ "$count" -eq "$expected" ] ||
        fail "standard output written $count times, expected $expected ($3, after $4)"
    ;;
no-cxx-runtime)
    if [ "${GRAPHS_SANITIZED:-0}" = 1 ]; then
        echo "note: built with the sanitizers, whose runtimes load the C++ runtime themselves; skipped"
        exit 77
    fi
    # The reader of the file's own format lists the libraries it loads: readelf for ELF (Linux),
    # otool for Mach-O (macOS). Another reader could list nothing for a foreign format and pass.
    magic=$(od -An -tx1 -N4 "$program" | tr -d ' \n')
    case $magic in
    7f454c46) reader=readelf option=-d ;;
    cffaedfe | cefaedfe | feedfacf | feedface | cafebabe | bebafeca) reader=otool option=-L ;;
    *)
        echo "note: $program is neither ELF nor Mach-O; cannot check it here"
        exit 77
        ;;
    esac
    if ! command -v "$reader" >/dev/null 2>&1; then
        echo "note: no $reader here to read $program; cannot check it"
        exit 77
    fi
    "$reader" "$option" "$program" >"$tmp/deps" || fail "$reader $option failed"
    cat "$tmp/deps"
    # Every program loads a C library (glibc, musl or libSystem); a listing without one is wrong.
    grep -Eq 'libc\.so|libc\.musl|ld-musl|libSystem' "$tmp/deps" ||
        fail "$reader $option names no C library, so it cannot show what the binary loads"
    if grep -E 'libstdc\+\+|libc\+\+' "$tmp/deps" >/dev/null; then
        fail "depends on a C++ runtime library"
    fi
    ;;
*)
    echo "usage: $0 output|write-errors|writes|no-cxx-runtime PROGRAM [ARG...]" >&2
    exit 2
    ;;
esac
exit $status
