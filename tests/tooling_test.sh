#!/bin/sh
# The tooling on a graph of its own: cmake/outputs.cmake (the refresh, the README check and the
# run target's script) and tests/program_test.sh, run on stand-in programs that print fixed text
# and exit with a fixed status, in a temporary folder with a README and expected files of its own.
#
#   tooling_test.sh CASE SOURCE_DIR CMAKE
#
# Each CASE exits with 0 when the tooling did what it must, 1 when it did not, and 77 when it
# cannot be checked here (CTest reports that as skipped).
set -u
case_name=$1
source_dir=$2
cmake=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# program NAME STATUS TEXT: NAME prints TEXT exactly and exits with STATUS.
program() {
    printf '%s' "$3" >"$dir/bin/$1.out"
    printf '#!/bin/sh\ncat "$0.out"\nexit %s\n' "$2" >"$dir/bin/$1"
    chmod +x "$dir/bin/$1"
}

# outputs MODE [CHECK]: runs the script in MODE into $dir/said; its exit status is the function's.
outputs() {
    "$cmake" -DMODE="$1" ${2:+-DCHECK="$2"} -P "$dir/settings.cmake" >"$dir/said" 2>&1
}

# refused MODE WHY: the script in MODE (run or refresh) must fail with exit status 1 WHY.
refused() {
    outputs "$1"
    said=$?
    [ "$said" -eq 1 ] || { cat "$dir/said" >&2; fail "the $1 exited with status $said, not 1, $2"; }
}

# expect_refusal REASON WHY: the refresh fails with exit status 1 WHY, its first line is
# "Nothing was refreshed: REASON", and it leaves the README as it was.
expect_refusal() {
    cp "$dir/README.md" "$dir/README.before"
    refused refresh "$2"
    [ "$(head -n 1 "$dir/said")" = "Nothing was refreshed: $1" ] ||
        { cat "$dir/said" >&2; fail "the refusal's first line is not: Nothing was refreshed: $1"; }
    cmp -s "$dir/README.md" "$dir/README.before" || fail "the refused refresh changed the README"
}

# expect_said TEXT...: each TEXT is a whole line of $dir/said.
expect_said() {
    for text in "$@"; do
        grep -qxF -- "$text" "$dir/said" || { cat "$dir/said" >&2; fail "not said: $text"; }
    done
}

# expect_readme TEXT...: each TEXT is a whole line of the README.
expect_readme() {
    for text in "$@"; do
        grep -qxF -- "$text" "$dir/README.md" || fail "the README has no line: $text"
    done
}

# expect_check PROGRAM PASSES|FAILS: the README check of PROGRAM passes or prints a FAIL line.
expect_check() {
    outputs readme "$1" || { cat "$dir/said" >&2; fail "the README check of $1 itself failed"; }
    if grep -q '^FAIL: ' "$dir/said"; then
        [ "$2" = FAILS ] || { cat "$dir/said" >&2; fail "the README check of $1 failed"; }
    else
        [ "$2" = PASSES ] || { cat "$dir/said" >&2; fail "the README check of $1 passed"; }
    fi
}

# A graph with a negative weight, self-loops in both views and a repeated edge in the lists.
mkdir "$dir/bin" "$dir/expected"
program Tandrel 0 "Vértice 0: (1, -3) (0, 5) (0, 5) 
Vértice 1: (0, -3) 
"
program Lirvane 0 "Adjacency List Representation:
0: 0 0 1 1 
1: 0 0 
"
program Mordix 0 "Adjacency Matrix Representation
1 1 
1 0 
"
{
    for name in Tandrel Lirvane Mordix; do
        printf 'set(%s_PATH "%s")\n' "$name" "$dir/bin/$name"
    done
    printf 'set(EXPECTED_DIR "%s")\nset(README "%s")\n' "$dir/expected" "$dir/README.md"
    printf 'set(BUILD_FOLDER build)\nset(WORK_DIR "%s")\n' "$dir"
    printf 'set(GRAPHS_PROGRAMS_TABLE "%s/programs.txt")\n' "$dir"
    printf 'include("%s/cmake/outputs.cmake")\n' "$source_dir"
} >"$dir/settings.cmake"
# The programs as shipped, whatever cmake/programs.txt says now.
cat >"$dir/programs.txt" <<'EOF'
Tandrel | weighted lists | every line | Tandrel            | needed
Lirvane | lists          | every line | Lirvane and Mordix | needed
Mordix  | matrix         | never      | Lirvane and Mordix | none
EOF
fence='```'
printf '# A graph of the tests\n\n' >"$dir/README.md"
for marker in "drawing of Tandrel" "output of Tandrel" "memory of Tandrel" \
    "drawing of Lirvane and Mordix" "output of Lirvane" "memory of Lirvane" "output of Mordix" \
    "memory of Mordix"; do
    case $marker in
    memory*) printf '<!-- %s -->\nto be generated\n\n' "$marker" ;;
    *) printf '<!-- %s -->\n%s\n%s\n\n' "$marker" "$fence" "$fence" ;;
    esac
done >>"$dir/README.md"
outputs refresh || { cat "$dir/said" >&2; fail "the first refresh failed"; exit 1; }
cp "$dir/README.md" "$dir/README.refreshed"

case $case_name in
weights_loops_repeats)
    expect_readme "    v0((0)) ---|weight -3| v1((1))" "    v0 ---|weight 5| v0" \
        '    s0["adjList[0]"] space e0_0["(1, -3)"] e0_1["(0, 5)"] e0_2["(0, 5)"]' \
        "2 lists holding 4 (neighbour, weight) entries" \
        "    v0((0)) --- v0" "    v0 --- v1((1))" \
        '    s0["adjList[0]"] space e0_0["0"] e0_1["0"] e0_2["1"] e0_3["1"]' \
        '    s1["adjList[1]"] space e1_0["0"] e1_1["0"] space:2' \
        "2 lists holding 6 entries" \
        '    r0["0"] c0_0["1"] c0_1["1"]' "    class c0_1,c1_0 one" "    class c1_1 diagonal" \
        "    class c0_0 diagonalOne" "4 cells, 3 of them 1"
    cmp -s "$dir/expected/Lirvane.txt" "$dir/bin/Lirvane.out" || fail "Lirvane.txt is not its output"
    for name in Tandrel Lirvane Mordix; do
        expect_check "$name" PASSES
    done
    ;;
stale_drawing)
    perl -0pe 's/(    v0 --- v1\(\(1\)\)\n)/$1    v1 --- v1\n/' "$dir/README.refreshed" >"$dir/README.md"
    cmp -s "$dir/README.md" "$dir/README.refreshed" && fail "the fixture did not change the drawing"
    expect_check Lirvane FAILS
    expect_said "FAIL: README.md does not show a drawing of what tests/expected/Lirvane.txt holds:" \
        "-    v1 --- v1" \
        "the refresh writes the README's blocks from what the programs print: cmake --build build --target refresh-expected --parallel"
    [ "$(grep -c '^FAIL: ' "$dir/said")" -eq 1 ] || fail "more than the drawing failed"
    # The expected files agree, so nothing is said of the two changing together.
    ! grep -qF "show one graph" "$dir/said" || fail "the shared graph is named, though both agree"
    expect_check Mordix FAILS
    expect_check Tandrel PASSES
    ;;
stripped_spaces)
    perl -pi -e 's/ +$// if /^[01] /' "$dir/README.md"
    expect_check Mordix FAILS
    expect_said "FAIL: README.md does not show what tests/expected/Mordix.txt holds:" "-1 1" "+1 1 " \
        "The lines differ only in the spaces at their ends, which are part of the output: an editor may have removed them."
    ;;
repeated_marker)
    printf '<!-- memory of Mordix -->\nto be generated\n' >>"$dir/README.md"
    expect_check Mordix FAILS
    expect_said "FAIL: README.md has the line '<!-- memory of Mordix -->' more than once: keep one, so that one block is generated there"
    expect_refusal "README.md has the line '<!-- memory of Mordix -->' more than once: keep one, so that one block is generated there" \
        "with a repeated marker"
    ;;
picture_limits)
    # 12 entries in a list are drawn, 14 are not; a matrix is drawn up to 12 rows.
    twelve=$(awk 'BEGIN { for (i = 0; i < 6; i++) printf "(0, %d) (0, %d) ", i, i }')
    program Tandrel 0 "Vértice 0: $twelve
"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh failed"; }
    expect_readme "1 list holding 12 (neighbour, weight) entries"
    program Tandrel 0 "Vértice 0: $twelve(0, 9) (0, 9) 
"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh failed"; }
    expect_readme "1 list holding 14 (neighbour, weight) entries; the picture is left out: the longest list holds 14 entries, more than 12"
    [ "$(awk '/^<!-- memory of Tandrel -->$/ { getline; print; exit }' "$dir/README.md")" = \
        "1 list holding 14 (neighbour, weight) entries; the picture is left out: the longest list holds 14 entries, more than 12" ] ||
        fail "a picture is drawn above the line that says it is left out"
    expect_check Tandrel PASSES
    for rows in 12 13; do
        matrix=$(awk -v n="$rows" 'BEGIN { for (r = 0; r < n; r++) { for (c = 0; c < n; c++) printf "0 "; printf "\n" } }')
        lists=$(awk -v n="$rows" 'BEGIN { for (r = 0; r < n; r++) printf "%d: \n", r }')
        program Mordix 0 "Adjacency Matrix Representation
$matrix
"
        program Lirvane 0 "Adjacency List Representation:
$lists
"
        outputs refresh || { cat "$dir/said" >&2; fail "the refresh of $rows vertices failed"; }
        [ "$rows" -eq 13 ] || expect_readme "144 cells, 0 of them 1" \
            '    r11["11"] c11_0["0"] c11_1["0"] c11_2["0"] c11_3["0"] c11_4["0"] c11_5["0"] c11_6["0"] c11_7["0"] c11_8["0"] c11_9["0"] c11_10["0"] c11_11["0"]'
    done
    expect_readme "169 cells, 0 of them 1; the picture is left out: the matrix has 13 rows, more than 12"
    ! grep -qF 'c12_12' "$dir/README.md" || fail "a picture of 13 rows is drawn"
    ;;
weighted_shared_drawing)
    # Lists with weights share their drawing with a matrix: it shows which vertices are joined.
    perl -pi -e 's/^Lirvane \| lists         /Lirvane | weighted lists/' "$dir/programs.txt"
    program Lirvane 0 "Adjacency List Representation:
0: (0, 7) (0, 7) (1, 2) (1, 9) 
1: (0, 2) (0, 9) 
"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh failed"; }
    expect_readme "    v0((0)) --- v0" "    v0 --- v1((1))" '    s1["adjList[1]"] space e1_0["(0, 2)"] e1_1["(0, 9)"] space:2' \
        "2 lists holding 6 (neighbour, weight) entries"
    ! grep -qF 'weight 7' "$dir/README.md" || fail "the shared drawing shows a weight"
    ;;
views_apart)
    program Mordix 0 "Adjacency Matrix Representation
1 0 
0 0 
"
    expect_refusal "Lirvane and Mordix show one graph, but now print different ones, so the README cannot draw it: change the vertex count and the edges the same way in both" \
        "with Lirvane and Mordix apart"
    cmp -s "$dir/expected/Lirvane.txt" "$dir/bin/Lirvane.out" || fail "it changed Lirvane.txt"

    # Expected files that describe different graphs fail the README check, which says why.
    expect_check Mordix PASSES
    cp "$dir/bin/Mordix.out" "$dir/expected/Mordix.txt"
    expect_check Mordix FAILS
    expect_said "Mordix and Lirvane show one graph, but tests/expected/Mordix.txt and tests/expected/Lirvane.txt describe different ones: an edge or a vertex count changed in one must change in the other too, or the refresh refuses."
    ;;
bad_cell)
    program Mordix 0 "Adjacency Matrix Representation
1 1 
1 -16843010 
"
    reason="Mordix's matrix holds -16843010 in row 1, column 1, where every cell must be 0 or 1: an uninitialised matrix does that. Is the \`= {}\` missing where main declares the matrix?"
    # Its output test says so in place of the refresh, which would refuse such an output.
    outputs output Mordix || fail "the output check itself failed"
    expect_said "FAIL: Mordix's standard output differs from tests/expected/Mordix.txt:" "$reason"
    ! grep -q refresh "$dir/said" || fail "the output check names the refresh, which would refuse"
    # The README check reads the expected file, so it passes until that file holds such a cell.
    expect_check Mordix PASSES
    cp "$dir/bin/Mordix.out" "$dir/expected/Mordix.txt"
    expect_check Mordix FAILS
    expect_said "FAIL: tests/expected/Mordix.txt cannot be shown in the README: $reason"
    ;;
output_check)
    outputs output Tandrel && [ ! -s "$dir/said" ] || { cat "$dir/said" >&2; fail "Tandrel.output"; }
    program Tandrel 0 "Vértice 0: (1, 5) 
Vértice 1: (0, -3) 
"
    outputs output Tandrel || fail "the output check itself failed"
    expect_said "FAIL: Tandrel's standard output differs from tests/expected/Tandrel.txt:" \
        "--- tests/expected/Tandrel.txt (expected)" "+++ what Tandrel prints now" \
        "-Vértice 0: (1, -3) (0, 5) (0, 5) " "+Vértice 0: (1, 5) " \
        "if you changed the graph on purpose, make what it prints now the expected output: cmake --build build --target refresh-expected --parallel"
    printf 'addEdge: vertex 4 is out of range\n' >"$dir/err"
    printf '#!/bin/sh\ncat "%s" >&2\nexit 1\n' "$dir/err" >"$dir/bin/Lirvane"
    outputs output Lirvane || fail "the output check itself failed"
    expect_said "FAIL: Lirvane exited with status 1, expected exit status 0" \
        "FAIL: Lirvane wrote on standard error:" "addEdge: vertex 4 is out of range" \
        "FAIL: Lirvane printed nothing before it ended"
    ! grep -q refresh "$dir/said" || fail "the refresh is named for a program that failed"
    ;;
ended_otherwise)
    # A program that ends by a signal, is not there, or cannot be started: each said as it is.
    printf '#!/bin/sh\nkill -ABRT $$\n' >"$dir/bin/Tandrel"
    outputs output Tandrel || fail "the output check itself failed"
    grep -qx 'FAIL: Tandrel was killed by a signal (.*), expected exit status 0' "$dir/said" ||
        { cat "$dir/said" >&2; fail "a signal is not said"; }
    expect_said "FAIL: Tandrel printed nothing before it ended"
    rm "$dir/bin/Tandrel"
    missing="Tandrel was not found: there is no $dir/bin/Tandrel"
    outputs output Tandrel || fail "the output check itself failed"
    expect_said "FAIL: $missing"
    ! grep -q 'signal\|printed' "$dir/said" || { cat "$dir/said" >&2; fail "a missing program is said to have run"; }
    refused run "with Tandrel missing"
    expect_said "== Tandrel: ${missing#Tandrel } ==" "== Lirvane: exit status 0 ==" "failed: Tandrel"
    expect_refusal "$missing" "with Tandrel missing"
    # The README check runs no program: it reads the expected files alone.
    rm "$dir/bin/Lirvane" "$dir/bin/Mordix"
    for name in Tandrel Lirvane Mordix; do
        expect_check "$name" PASSES
    done
    program Mordix 0 "x"
    chmod -x "$dir/bin/Mordix"
    outputs output Mordix || fail "the output check itself failed"
    grep -qix 'FAIL: Mordix could not be started (permission denied)' "$dir/said" ||
        { cat "$dir/said" >&2; fail "a program that cannot start is not said so"; }
    ;;
outputs_refused)
    # Outputs that the output test fails and the refresh refuses, each with its reason in place of
    # the refresh: a CR LF line end, no last line feed, a code fence, a short matrix row.
    while IFS='|' read -r name text reason; do
        printf "$text" >"$dir/bin/$name.out"
        outputs output "$name" || fail "the output check of $name itself failed"
        expect_said "FAIL: $name's standard output differs from tests/expected/$name.txt:" "$reason"
        ! grep -q refresh "$dir/said" || { cat "$dir/said" >&2; fail "$name: the output check names the refresh"; }
        expect_refusal "$reason" "on $name's output: $text"
        cp "$dir/expected/$name.txt" "$dir/bin/$name.out"
    done <<'EOF'
Mordix|Adjacency Matrix Representation\r\n1 1 \r\n1 0 \r\n|Mordix's output holds a carriage return (CR, as in a CR LF line end), so the README cannot show it byte for byte: end each line with a line feed alone ('\n')
Lirvane|Adjacency List Representation:\n0: 0 0 1 1 \n1: 0 0 |Lirvane's output does not end with a line feed, so the README cannot show it in a code block
Tandrel|```\nVértice 0: (1, -3) \n|Tandrel's output has a line that starts with a code fence, so the README cannot show it in a code block
Mordix|Adjacency Matrix Representation\n1 1 \n1 \n|Mordix's output cannot be read as matrix, so the README cannot draw it: row 1 holds 1 cells, but there are 2 rows; after an optional heading without digits, each line must read like '0 1 1 0 ': each cell of the row and a space, one line per vertex from 0. If the program is to print another form, give it in the form column of cmake/programs.txt: weighted lists, lists or matrix; any other form also needs a reader of its own in cmake/outputs.cmake
EOF
    # The CR LF stand-in is told apart by its line ends alone.
    printf 'Adjacency Matrix Representation\r\n1 1 \r\n1 0 \r\n' >"$dir/bin/Mordix.out"
    outputs output Mordix || fail "the output check itself failed"
    expect_said "The lines differ only in their line ends: one side ends them with CR LF ('\r\n'), the other with a line feed alone ('\n')."
    # Standard error fails a program that exits with 0 and prints what it must.
    printf '#!/bin/sh\ncat "$0.out"\necho "a note" >&2\n' >"$dir/bin/Lirvane"
    outputs output Lirvane || fail "the output check itself failed"
    expect_said "FAIL: Lirvane wrote on standard error:" "a note"
    [ "$(grep -c '^FAIL: ' "$dir/said")" -eq 1 ] || { cat "$dir/said" >&2; fail "more than standard error failed"; }
    expect_refusal "Lirvane wrote on standard error, which its output test fails:" \
        "with Lirvane writing on standard error"
    expect_said "a note"
    ;;
refresh_in_place)
    # A refresh with nothing new writes no file; one with a new output writes what changed alone.
    touch -t 200001010000 "$dir/README.md" "$dir"/expected/*.txt
    touch -t 200001010100 "$dir/stamp"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh failed"; }
    [ -z "$(find "$dir/README.md" "$dir/expected" -type f -newer "$dir/stamp")" ] ||
        fail "a refresh with nothing new wrote: $(find "$dir/README.md" "$dir/expected" -type f -newer "$dir/stamp")"
    expect_said "-- unchanged: $dir/README.md"
    program Tandrel 0 "Vértice 0: (1, 8) 
Vértice 1: (0, 8) 
"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh failed"; }
    [ "$(find "$dir/README.md" "$dir/expected" -type f -newer "$dir/stamp" | sort | paste -s -d ' ' -)" = \
        "$dir/README.md $dir/expected/Tandrel.txt" ] ||
        fail "not README.md and Tandrel.txt alone written: $(find "$dir/README.md" "$dir/expected" -type f -newer "$dir/stamp")"
    expect_said "-- updated:   $dir/expected/Tandrel.txt" "-- updated:   $dir/README.md"
    # Only Tandrel's blocks changed: every other line of the README stays as it was.
    cp "$dir/README.md" "$dir/README.new"
    program Tandrel 0 "Vértice 0: (1, -3) (0, 5) (0, 5) 
Vértice 1: (0, -3) 
"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh back failed"; }
    cmp -s "$dir/README.md" "$dir/README.refreshed" || fail "the refresh back is not the README as it was"
    diff "$dir/README.refreshed" "$dir/README.new" | grep '^[<>]' >"$dir/changed"
    cat >"$dir/expected-changes" <<'EOF'
<     v0((0)) ---|weight -3| v1((1))
<     v0 ---|weight 5| v0
>     v0((0)) ---|weight 8| v1((1))
< Vértice 0: (1, -3) (0, 5) (0, 5) 
< Vértice 1: (0, -3) 
> Vértice 0: (1, 8) 
> Vértice 1: (0, 8) 
<     columns 5
<     s0["adjList[0]"] space e0_0["(1, -3)"] e0_1["(0, 5)"] e0_2["(0, 5)"]
<     s1["adjList[1]"] space e1_0["(0, -3)"] space:2
>     columns 3
>     s0["adjList[0]"] space e0_0["(1, 8)"]
>     s1["adjList[1]"] space e1_0["(0, 8)"]
< 2 lists holding 4 (neighbour, weight) entries
> 2 lists holding 2 (neighbour, weight) entries
EOF
    cmp -s "$dir/expected-changes" "$dir/changed" ||
        { diff "$dir/expected-changes" "$dir/changed" >&2; fail "the lines changed are not those of Tandrel's blocks"; }
    ;;
whitespace_attributes)
    # A diff that changes an expected output and the README's block of it, as a student's would:
    # git's whitespace checks take the spaces that end its lines as they are.
    command -v git >/dev/null 2>&1 || exit 77
    repo=$dir/repo
    mkdir -p "$repo/tests/expected"
    cp "$source_dir/.gitattributes" "$source_dir/README.md" "$repo/"
    cp "$source_dir"/tests/expected/*.txt "$repo/tests/expected/"
    git -C "$repo" init -q && git -C "$repo" add -A &&
        git -C "$repo" -c user.name=t -c user.email=t@t commit -qm shipped ||
        { fail "cannot make a git repository of the files"; exit 1; }
    last=$(tail -n 1 "$repo/tests/expected/Mordix.txt")
    case $last in *' ') ;; *) fail "Mordix's last line does not end with a space: '$last'"; exit 1 ;; esac
    for file in tests/expected/Mordix.txt README.md; do
        LINE=$last perl -i -pe 's/ $/ 1 / if $_ eq "$ENV{LINE}\n"' "$repo/$file"
    done
    [ "$(git -C "$repo" diff --numstat | paste -s -d ' ' -)" = "$(printf '1\t1\tREADME.md 1\t1\ttests/expected/Mordix.txt')" ] ||
        { git -C "$repo" diff >&2; fail "the edit is not one line of each file"; exit 1; }
    git -C "$repo" diff --check >"$dir/said" 2>&1 || { cat "$dir/said" >&2; fail "git diff --check failed"; }
    [ ! -s "$dir/said" ] || { cat "$dir/said" >&2; fail "git diff --check warned"; }
    git -C "$repo" diff >"$dir/edit.patch"
    cp "$repo/README.md" "$dir/README.edited"
    cp "$repo/tests/expected/Mordix.txt" "$dir/Mordix.edited"
    for option in --whitespace=warn --whitespace=error --whitespace=fix; do
        git -C "$repo" checkout -q -- .
        git -C "$repo" apply "$option" "$dir/edit.patch" >"$dir/said" 2>&1 ||
            { cat "$dir/said" >&2; fail "git apply $option failed"; }
        [ ! -s "$dir/said" ] || { cat "$dir/said" >&2; fail "git apply $option warned"; }
        cmp -s "$repo/README.md" "$dir/README.edited" && cmp -s "$repo/tests/expected/Mordix.txt" "$dir/Mordix.edited" ||
            fail "git apply $option did not make the edit as it was"
    done
    ;;
run_reports_a_failure)
    program Lirvane 1 ""
    refused run "with Lirvane exiting with 1"
    expect_said "== Tandrel ==" "== Tandrel: exit status 0 ==" "== Lirvane: exit status 1 ==" \
        "== Mordix: exit status 0 ==" "failed: Lirvane"
    ;;
killed_refresh)
    # A refresh that the system stops as it writes: each file must stay whole, old or new.
    command -v git >/dev/null 2>&1 || exit 77
    cp "$source_dir/.gitignore" "$dir/.gitignore"
    git -C "$dir" init -q && git -C "$dir" add README.md expected .gitignore &&
        git -C "$dir" -c user.name=t -c user.email=t@t commit -qm as-refreshed ||
        { fail "cannot make a git repository of the fixture"; exit 1; }
    lines=$(awk 'BEGIN { for (i = 0; i < 3000; i++) printf "Vértice %d: \n", i }')
    program Tandrel 0 "$lines
"
    # 120 blocks of 512 bytes: room for the output and its expected file, not for the README.
    (ulimit -f 120 && outputs refresh) && fail "the refresh went through within 120 blocks of file size"
    [ -n "$(find "$dir" -name '*.refreshing')" ] || fail "the refresh was not stopped as it wrote"
    shown=$(git -C "$dir" status --porcelain --untracked-files=all -- README.md README.md.refreshing expected)
    [ -z "$shown" ] || { echo "$shown" >&2; fail "git status shows what the stopped refresh left"; }
    # With the edit undone, nothing is new, yet the next refresh removes what the stopped one left.
    cp "$dir/bin/Tandrel.out" "$dir/Tandrel.big"
    git -C "$dir" show HEAD:expected/Tandrel.txt >"$dir/bin/Tandrel.out"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh after it failed"; }
    [ -z "$(find "$dir" -name '*.refreshing')" ] || fail "a half-written file is left"
    [ -z "$(git -C "$dir" status --porcelain -- README.md expected)" ] || fail "files changed"
    cp "$dir/Tandrel.big" "$dir/bin/Tandrel.out"
    outputs refresh || { cat "$dir/said" >&2; fail "the refresh of the new output failed"; }
    cmp -s "$dir/expected/Tandrel.txt" "$dir/bin/Tandrel.out" || fail "Tandrel.txt is not new"
    grep -qxF "3000 lists holding 0 (neighbour, weight) entries" "$dir/README.md" ||
        fail "the README is not new"
    ;;
failing_process_checks)
    # A check that runs and fails exits with 1, which CTest reports as failed; 77 would be skipped.
    printf '#!/bin/sh\necho 1: 0 2>/dev/null\necho 2: 1 2>/dev/null\necho 3: 2 2>/dev/null\nexit 0\n' \
        >"$dir/bin/Careless"
    chmod +x "$dir/bin/Careless"
    sh "$source_dir/tests/program_test.sh" write-errors "$dir/bin/Careless" >"$dir/said" 2>&1
    [ $? -eq 1 ] || { cat "$dir/said" >&2; fail "write-errors did not exit with 1"; }
    expect_said "FAIL: Careless: stdout closed: exit status 0 after a failed write, expected 1"
    if command -v strace >/dev/null 2>&1 && strace -o /dev/null true 2>/dev/null; then
        sh "$source_dir/tests/program_test.sh" writes-buffered "$dir/bin/Careless" >"$dir/said" 2>&1
        [ $? -eq 1 ] || { cat "$dir/said" >&2; fail "writes-buffered did not exit with 1"; }
        expect_said "FAIL: Careless: standard output written 3 times for 15 bytes, expected 1"
    else
        echo "note: no strace here; checked write-errors only"
    fi
    ;;
*)
    echo "usage: $0 CASE SOURCE_DIR CMAKE" >&2
    exit 2
    ;;
esac
exit $status
