#!/usr/bin/env bash
# Gradescope's setup of the autograder's image, as root: the packages of the README's setup line
# for Debian and Ubuntu, run without its sudo, and bubblewrap, which grading uses where the image
# lets it run (the autograder's log says whether it did). The folders come from the environment,
# so that the script can run on a copy of Gradescope's tree: AUTOGRADER_ROOT (/autograder by
# default).
set -euo pipefail
source=${AUTOGRADER_ROOT:-/autograder}/source
line=$(sed -n 's/^ *\(sudo apt update && sudo apt install -y .*\)$/\1/p' "$source/tree/README.md" | head -n 1)
[ -n "$line" ] || { echo "setup.sh: no apt line in $source/tree/README.md" >&2; exit 1; }
line=${line//sudo /}
echo "setup.sh: $line"
export DEBIAN_FRONTEND=noninteractive
bash -c "$line"
apt-get install -y bubblewrap || echo "setup.sh: bubblewrap could not be installed: submissions are graded without it"
chmod +x "$source/run_autograder" "$source/tree/exercises/grade-class"
