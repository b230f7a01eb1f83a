#!/bin/sh
# Runs a built program as a process and checks what a user of it sees.
#
#   program_test.sh output         PROGRAM EXPECTED  exact bytes, exit status 0, empty stderr
#   program_test.sh readme         PROGRAM           the README shows what PROGRAM prints
#   program_test.sh write-errors   PROGRAM           a failed write is reported, exit status 1
#   program_test.sh writes         PROGRAM per-line  standard output is written once per line
#   program_test.sh writes         PROGRAM buffered  stdio's buffer gathers the lines: one write for
#                                                    an output that fits the smallest buffer, and
#                                                    fewer writes than lines for a longer one
#   program_test.sh no-cxx-runtime PROGRAM           the binary loads a C library and no C++ runtime
#
# Exit status 77 means the check cannot run here (CTest reports it as skipped). GRAPHS_CMAKE and
# GRAPHS_REFRESH_SCRIPT name the refresh script, which checks the README and says what to do about
# an output other than the expected one; GRAPHS_SANITIZED set to 1 says that PROGRAM was built with
# the sanitizers.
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

# $1 describes how standard output was set up, $2 is the exit status and $3 the stderr file of a
# program that prints nothing, so that no write can fail.
expect_no_write_error() {
    [ "$2" -eq 0 ] || fail "$1: exit status $2, expected 0: it prints nothing, so no write failed"
    [ ! -s "$3" ] || fail "$1: it prints nothing, yet it wrote on stderr: $(cat "$3")"
}

case $mode in
output)
    expected=$3
    "$program" >"$tmp/out" 2>"$tmp/err" </dev/null
    rc=$?
    [ "$rc" -eq 0 ] || fail "$(ending "$rc"), expected exit status 0"
    [ ! -s "$tmp/err" ] || fail "standard error is not empty: $(cat "$tmp/err")"
    if ! cmp -s "$expected" "$tmp/out"; then
        if [ "$rc" -ne 0 ] && [ ! -s "$tmp/out" ]; then
            fail "it printed nothing before it ended"
        elif [ "$rc" -ne 0 ]; then
            fail "it printed $(wc -c <"$tmp/out" | tr -d ' ') bytes before it ended," \
                "not what $expected holds"
        else
            # As git diff shows a change: - the expected line, + the line printed now.
            fail "standard output differs from $expected:"
            diff -u "$expected" "$tmp/out" | sed -e "1s|^--- .*|--- $expected (expected)|" \
                -e "2s|^+++ .*|+++ what $name prints now|" >&2
            "$GRAPHS_CMAKE" -DMODE=hint -P "$GRAPHS_REFRESH_SCRIPT" >&2 2>&1
        fi
    fi
    ;;
readme)
    "$GRAPHS_CMAKE" -DMODE=check -DCHECK="$name" -P "$GRAPHS_REFRESH_SCRIPT" >"$tmp/check" 2>&1
    rc=$?
    cat "$tmp/check"
    [ "$rc" -eq 0 ] || fail "the README check itself failed with status $rc"
    ! grep -q '^FAIL: ' "$tmp/check" || status=1
    ;;
write-errors)
    "$program" >"$tmp/out" 2>/dev/null
    rc=$?
    if [ "$rc" -ne 0 ]; then
        fail "$(ending "$rc") in a normal run, so its write errors cannot be checked;" \
            "$name.output shows how it ends"
        exit 1
    fi
    if [ -s "$tmp/out" ]; then
        check=expect_write_error
    else
        echo "note: $name prints nothing, so no write can fail: expecting exit status 0"
        check=expect_no_write_error
    fi
    checked=0
    if [ -c /dev/full ]; then
        "$program" >/dev/full 2>"$tmp/err"
        $check "stdout on /dev/full" $? "$tmp/err" "No space left on device"
        checked=1
    fi
    "$program" >&- 2>"$tmp/err"
    $check "stdout closed" $? "$tmp/err" "Bad file descriptor"
    [ "$checked" -eq 1 ] || echo "note: no /dev/full here; checked a closed stdout only"
    ;;
writes)
    # Counting write system calls needs strace and the right to trace.
    command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null || exit 77
    # LeakSanitizer cannot run under a tracer; the other tests check for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -e trace=write,writev -o "$tmp/trace" "$program" >"$tmp/out" 2>/dev/null
    rc=$?
    if [ "$rc" -ne 0 ]; then
        fail "$(ending "$rc"), so its writes cannot be counted; $name.output shows how it ends"
        exit 1
    fi
    count=$(grep -cE '^writev?\(1,' "$tmp/trace")
    lines=$(awk 'END { print NR }' "$tmp/out")
    bytes=$(wc -c <"$tmp/out" | tr -d ' ')
    case $3 in
    per-line)
        [ "$count" -eq "$lines" ] ||
            fail "standard output written $count times for $lines lines, expected once per line"
        ;;
    buffered)
        # 1024 bytes is the smallest stdio buffer for standard output in common C libraries
        # (musl's; glibc's and macOS's are larger), so such an output leaves in one write.
        if [ "$bytes" -le 1024 ]; then
            expected=$((bytes > 0 ? 1 : 0))
            [ "$count" -eq "$expected" ] ||
                fail "standard output written $count times for $bytes bytes, expected $expected"
        fi
        [ "$lines" -le 1 ] || [ "$count" -lt "$lines" ] ||
            fail "standard output written $count times for $lines lines, expected fewer:" \
                "stdio's buffer gathers the lines"
        ;;
    esac
    echo "standard output: $lines lines, $bytes bytes, $count writes"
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
    echo "usage: $0 output|readme|write-errors|writes|no-cxx-runtime PROGRAM [ARG...]" >&2
    exit 2
    ;;
esac
exit $status
