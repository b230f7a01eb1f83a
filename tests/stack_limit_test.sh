#!/bin/sh
# Exercise 5's limit on Mordix's matrix, a local of main: the largest vertex count whose matrix
# fits in 256 KB compiles, with int cells (4 bytes) and with bool cells (1 byte), and one vertex
# more stops the build with the limit's message. Compiles copies of SOURCE_DIR/Mordix/main.cpp
# with the compiler CXX names; exit status 77 when there is none (CTest reports it as skipped).
# Silent when it passes, so that its output does not answer exercise 6's question on the limit.
#   stack_limit_test.sh SOURCE_DIR
set -u
source_dir=$1
[ -n "${CXX:-}" ] || { echo "note: no CXX given"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

for cell in "int 4" "bool 1"; do
    set -- $cell
    # The largest V with V * V * bytes <= 262144.
    largest=$(awk -v bytes="$2" 'BEGIN { v = int(sqrt(262144 / bytes))
        while ((v + 1) * (v + 1) * bytes <= 262144) v++
        while (v * v * bytes > 262144) v--
        print v }')
    for count in "$largest compiles" "$((largest + 1)) stops"; do
        set -- $1 $count
        # Without CRs, so that a CR LF checkout is edited alike.
        tr -d '\r' <"$source_dir/Mordix/main.cpp" | CELL=$1 COUNT=$2 perl -pe '
            s/^using Cell = \w+;$/using Cell = $ENV{CELL};/;
            s/^constexpr int vertexCount = \d+;$/constexpr int vertexCount = $ENV{COUNT};/' >"$dir/main.cpp"
        grep -qx "using Cell = $1;" "$dir/main.cpp" && grep -qx "constexpr int vertexCount = $2;" "$dir/main.cpp" ||
            { fail "Mordix/main.cpp has no 'using Cell = ...;' and 'constexpr int vertexCount = ...;' lines to edit"; exit 1; }
        if "$CXX" -std=c++17 -fsyntax-only "$dir/main.cpp" >"$dir/said" 2>&1; then
            [ "$3" = compiles ] || fail "$2 vertices of $1 cells compile"
        else
            [ "$3" = stops ] || { cat "$dir/said" >&2; fail "$2 vertices of $1 cells do not compile"; }
            grep -qF "the matrix must fit in 256 KB to be a local of main" "$dir/said" ||
                { cat "$dir/said" >&2; fail "$2 vertices of $1 cells stop the build without the limit's message"; }
        fi
        set -- $cell
    done
done
exit $status
