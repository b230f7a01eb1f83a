# Shared by the scripts in .ci/: reporting, the README's commands, copies of the tree, packages.
# Sourced, not run; every function but install_mermaid expects the project's root as the current
# folder.

# step NAME: prints NAME as a heading and notes when the step began; each step ends where the next
# begins. step_times prints how long each step of this script took, and the whole.
step_names=()
step_starts=()
step() {
    step_names+=("$*")
    step_starts+=("$SECONDS")
    printf '\n==== %s ====\n' "$*"
}
step_times() {
    local i end
    [ "${#step_names[@]}" -gt 0 ] || return 0
    printf '\n==== the time of each step ====\n'
    for i in "${!step_names[@]}"; do
        end=${step_starts[$((i + 1))]:-$SECONDS}
        printf '%5d s  %s\n' $((end - step_starts[i])) "${step_names[$i]}"
    done
    printf '%5d s  in all\n' "$SECONDS"
}
die() {
    echo "FAIL: $*" >&2
    exit 1
}

# The POSIX message queues in /dev/mqueue, as systemd and Docker mount them, for the class
# grader's gates: without bwrap, the launcher removes a hand-in's queues there. Mounted where the
# machine has none, and left so, since gates running at once share it.
show_queues() {
    mountpoint -q /dev/mqueue 2>/dev/null && return 0
    mkdir -p /dev/mqueue && mount -t mqueue mqueue /dev/mqueue ||
        mountpoint -q /dev/mqueue || die "cannot mount the message queues on /dev/mqueue"
}

# Line $2 of the code block number $1 (from 1) of the README's Quick start section.
quick_start() {
    awk -v block="$1" -v want="$2" '/^## / { in_section = ($0 == "## Quick start") }
        in_section && /^```/ { fence++; next }
        in_section && fence == 2 * block - 1 { lines++; if (lines == want) { print; exit } }' README.md
}

# The line of a code block in README.md's Setup section that starts with $1, without its indent.
setup_line() {
    awk -v start="$1" '/^## / { in_section = ($0 == "## Setup") }
        in_section && /^ *```/ { in_code = !in_code; next }
        in_section && in_code { sub(/^ */, "") } in_section && in_code && index($0, start) == 1 {
            print; exit }' README.md
}

# The line of README.md (or of the file $2) that starts with $1 after any indent and shell prompt,
# without them.
readme_line() {
    awk -v start="$1" '{ sub(/^ *([%$] )?/, "") } index($0, start) == 1 { print; exit }' \
        "${2:-README.md}"
}

# The programs in the column $1 of cmake/programs.txt (1 to 5: name, form, flushes, drawing,
# runtime), one a line, for the rows whose column $2 reads $3; every row without $2. The build's own
# reader reads the table, and stops on a bad row with the build's message.
table() {
    cmake -DCOLUMN="$1" -DWHERE="${2:-}" -DWANT="${3:-}" -P cmake/programs.cmake
}

# $1 is what the README's run command printed: each program's output under its name, then how it
# ended, which must be with status 0.
expect_three_outputs() {
    local programs program
    programs=$(table 1)
    for program in $programs; do
        awk -v marker="== $program ==" '$0 == marker { found = 1; next } found && /^== / { exit }
            found { print }' "$1" | cmp -s "tests/expected/$program.txt" - ||
            die "the run command did not show $program's output"
        grep -qxF "== $program: exit status 0 ==" "$1" || die "the run command did not end $program"
    done
}

# A copy of the working tree (tracked and untracked files, not ignored ones) in $1, as a new git
# repository with one commit, so that git shows what a step changed in it.
copy_tree() {
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp --parents -t "$1"
    git -C "$1" init -q
    git -C "$1" add -A
    git -C "$1" -c user.name=ci -c user.email=ci@localhost commit -qm "as checked out"
}

# Replaces the whole line $2 of file $1 with $3; the line must be there.
edit_line() {
    grep -qxF -e "$2" "$1" || die "$1 has no line '$2' to edit"
    LINE=$2 NEW=$3 perl -i -pe 'if ($_ eq "$ENV{LINE}\n") { $_ = "$ENV{NEW}\n" }' "$1"
}

install_packages() {
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q "$@" || { apt-get update -q && apt-get install -y -q "$@"; }
}

# Installs those of the Debian packages named that are missing: neither installed nor provided by
# an installed package (as a nodejs from NodeSource provides npm).
install_missing() {
    local present missing
    present=$(dpkg-query -W -f '${db:Status-Status}\t${Package}\t${Provides}\n' |
        awk -F'\t' '$1 == "installed" { print $2; n = split($3, names, /, */)
            for (i = 1; i <= n; i++) { sub(/ .*/, "", names[i]); print names[i] } }')
    missing=$(printf '%s\n' "$@" | grep -vxF -e "$present" || true)
    if [ -z "$missing" ]; then
        echo "all $# packages are installed"
    else
        echo "installing the missing packages:" $missing
        install_packages $missing
    fi
}

# Mermaid and jsdom at the exact versions of .ci/mermaid/package-lock.json, installed once per
# machine into ~/.cache/graph-representations/mermaid-<version>/ (Node.js and npm first, if they
# are missing); npm ci checks every package against the lock file's integrity hash. Exports
# MERMAID_HOME, the folder whose node_modules holds them. $1 is the project's root.
install_mermaid() {
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        install_packages nodejs npm
    fi
    local lock=$1/.ci/mermaid/package-lock.json version installed
    version=$(node -p 'require(process.argv[1]).dependencies.mermaid' "$1/.ci/mermaid/package.json")
    MERMAID_HOME=${XDG_CACHE_HOME:-$HOME/.cache}/graph-representations/mermaid-$version
    installed=$MERMAID_HOME/node_modules/mermaid/package.json
    if [ ! -f "$installed" ] || ! cmp -s "$lock" "$MERMAID_HOME/package-lock.json"; then
        mkdir -p "$MERMAID_HOME"
        cp "$1/.ci/mermaid/package.json" "$lock" "$MERMAID_HOME/"
        npm ci --no-audit --no-fund --prefix "$MERMAID_HOME"
    fi
    [ "$(node -p 'require(process.argv[1]).version' "$installed")" = "$version" ] ||
        die "$MERMAID_HOME does not hold Mermaid $version"
    export MERMAID_HOME
}
