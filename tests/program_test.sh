#!/bin/sh
# Runs a built program as a process and checks what only a process shows.
#
#   program_test.sh outputs MODE CMAKE SCRIPT PROGRAM
#                                            cmake/outputs.cmake's check MODE (output or readme) of
#                                            PROGRAM, through SCRIPT, the build's settings for it
#   program_test.sh write-errors    PROGRAM  a failed write is reported, exit status 1
#   program_test.sh writes-buffered PROGRAM  stdio's buffer gathers the lines: one write for an
#                                            output that fits the smallest buffer, and fewer writes
#                                            than lines for a longer one
#   program_test.sh no-cxx-runtime  PROGRAM  the binary loads a C library and no C++ runtime
#
# Exit status 77 means the check cannot run here (CTest reports it as skipped); a check that runs
# and fails exits with 1. GRAPHS_SANITIZED set to 1 says that PROGRAM was built with the
# sanitizers.
set -u
mode=$1
[ "$mode" != outputs ] || { outputs_mode=$2 cmake=$3 script=$4 && shift 3; }
program=$2
name=$(basename "$program")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

fail() {
    echo "FAIL: $name: $*" >&2
    status=1
}

# Runs PROGRAM normally into $tmp/out, and stops the check if that fails: its output test says
# how it ended.
run_normally() {
    if ! "$program" >"$tmp/out" 2>/dev/null; then
        fail "it failed in a normal run, so $1; $name.output shows how it ended"
        exit 1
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
outputs)
    # The script prints each failure on a line starting "FAIL: " and exits with 0.
    "$cmake" -DMODE="$outputs_mode" -DCHECK="$name" -P "$script" >"$tmp/said" 2>&1
    rc=$?
    cat "$tmp/said"
    [ "$rc" -eq 0 ] || fail "cmake/outputs.cmake itself failed with status $rc"
    if grep -q '^FAIL: ' "$tmp/said"; then status=1; fi
    ;;
write-errors)
    run_normally "its write errors cannot be checked"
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
writes-buffered)
    # Counting write system calls needs strace and the right to trace.
    command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null || exit 77
    # LeakSanitizer cannot run under a tracer; the other tests check for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -e trace=write,writev -o "$tmp/trace" "$program" >"$tmp/out" 2>/dev/null
    if [ $? -ne 0 ]; then
        fail "it failed under strace, so its writes cannot be counted; $name.output shows how it ended"
        exit 1
    fi
    count=$(grep -cE '^writev?\(1,' "$tmp/trace")
    lines=$(awk 'END { print NR }' "$tmp/out")
    bytes=$(wc -c <"$tmp/out" | tr -d ' ')
    # 1024 bytes is the smallest stdio buffer for standard output in common C libraries (musl's;
    # glibc's and macOS's are larger), so such an output leaves in one write.
    if [ "$bytes" -le 1024 ]; then
        expected=$((bytes > 0 ? 1 : 0))
        [ "$count" -eq "$expected" ] ||
            fail "standard output written $count times for $bytes bytes, expected $expected"
    fi
    [ "$lines" -le 1 ] || [ "$count" -lt "$lines" ] ||
        fail "standard output written $count times for $lines lines, expected fewer:" \
            "stdio's buffer gathers the lines"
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
    echo "usage: $0 outputs MODE CMAKE SCRIPT PROGRAM | write-errors|writes-buffered|no-cxx-runtime PROGRAM" >&2
    exit 2
    ;;
esac
exit $status
