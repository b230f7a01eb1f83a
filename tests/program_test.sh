#!/bin/sh
# Runs a built program as a process and checks what a user of it sees.
#
#   program_test.sh output         PROGRAM EXPECTED  exact bytes, exit status 0, empty stderr
#   program_test.sh write-errors   PROGRAM           a failed write is reported, exit status 1
#   program_test.sh writes         PROGRAM COUNT     standard output is written COUNT times
#   program_test.sh no-cxx-runtime PROGRAM           the binary loads a C library and no C++ runtime
#   program_test.sh readme         PROGRAM README    README shows exactly what PROGRAM prints
#
# Exit status 77 means the check cannot run on this machine (CTest reports it as skipped).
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

hint="if you changed the program's graph on purpose, make what it prints now the expected output:
  cmake --build <build folder> --target refresh-expected"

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
    [ "$rc" -eq 0 ] || fail "exit status $rc, expected 0"
    cmp "$3" "$tmp/out" || fail "standard output differs from $3; $hint"
    [ ! -s "$tmp/err" ] || fail "standard error is not empty: $(cat "$tmp/err")"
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
    count=$(grep -c '^write(1,' "$tmp/trace")
    [ "$count" -eq "$3" ] || fail "standard output written $count times, expected $3"
    ;;
no-cxx-runtime)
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
readme)
    # The code block that follows the line "<!-- output of PROGRAM -->".
    awk -v marker="<!-- output of $name -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) { closed = 1; exit } inside = 1; next }
        found && !inside { exit }
        inside { print }
        END { exit !(found && closed) }' "$3" >"$tmp/shown" ||
        fail "no code block after '<!-- output of $name -->' in $3"
    "$program" >"$tmp/out" || fail "program failed"
    cmp "$tmp/shown" "$tmp/out" || fail "the output shown in $3 differs from what it prints; $hint"
    ;;
*)
    echo "usage: $0 output|write-errors|writes|no-cxx-runtime|readme PROGRAM [ARG]" >&2
    exit 2
    ;;
esac
exit $status
