# What exercises/grade-class writes from the check's results: run as
#   [GRADE_NAME=... GRADE_STATUS=... GRADE_IGNORED=... GRADE_ISOLATION=... GRADE_ERRORS=...] \
#       awk -F'\t' -v mode=<mode> -f report.awk <points table> <results file>...
# The hand-in's name, status, what it ignored and its isolation come from the environment, which
# awk takes as they are (-v would read a backslash in a name as an escape).
# The points table's lines are "<exercise> <program> <answers> <wording>"; a results file holds
# the check's records, "line" and "case", tab-separated. Modes:
#   header    the first row of grades.csv (no results file)
#   row       the hand-in's row of grades.csv
#   feedback  the hand-in's feedback, every failing case with its rule and what was wrong
#   json      the hand-in's results.json for Gradescope
#   summary   per exercise and program, how many hand-ins are done, failing or not started, and
#             the cases failed most often, over every results file given
# Runs under BSD awk too: no gensub, no length() of an array.

BEGIN {
    name = ENVIRON["GRADE_NAME"]
    status = ENVIRON["GRADE_STATUS"]
    ignored = ENVIRON["GRADE_IGNORED"]
    isolation = ENVIRON["GRADE_ISOLATION"]
    errored = ENVIRON["GRADE_ERRORS"] + 0
    for (i = 1; i < 32; i++) {
        control[sprintf("%c", i)] = i
    }
}

FNR == NR {
    # The points table: blank lines and comments aside, four fields split on blanks.
    if ($0 ~ /^[ \t]*(#|$)/) {
        next
    }
    n = split($0, field, " ")
    if (n != 4 || field[1] !~ /^[0-9]+$/ || field[3] !~ /^[0-9]+(\.[0-9]+)?$/ ||
        field[4] !~ /^[0-9]+(\.[0-9]+)?$/) {
        printf "%s:%d: expected <exercise> <program> <points for the answers> " \
            "<points for the wording>, found: %s\n", FILENAME, FNR, $0 > "/dev/stderr"
        bad = 1
        exit 2
    }
    key = field[1] SUBSEP field[2]
    if (key in answer_points) {
        printf "%s:%d: exercise %s, %s is already in the table\n", FILENAME, FNR, field[1],
            field[2] > "/dev/stderr"
        bad = 1
        exit 2
    }
    rows++
    row_key[rows] = key
    row_name[rows] = field[1] " " field[2]
    answer_points[key] = field[3] + 0
    wording_points[key] = field[4] + 0
    next
}

FNR == 1 {
    hand_ins++
}

$1 == "line" {
    key = $2 SUBSEP $4
    title[key] = $3
    state[key] = $5
    text[key] = $8
    if (mode == "summary") {
        tally[key SUBSEP $5]++
    }
    next
}

$1 == "case" {
    key = $2 SUBSEP $3
    cases++
    case_key[cases] = key
    case_part[cases] = $4
    case_visibility[cases] = $5
    case_result[cases] = $6
    case_rule[cases] = $7
    case_detail[cases] = $8
    count[key SUBSEP $4]++
    if ($6 == "pass") {
        passed[key SUBSEP $4]++
    } else if (mode == "summary" && $6 == "skipped") {
        # A case not run after a time limit says nothing of its rule: counted apart, once per
        # hand-in and function.
        if (!((FILENAME SUBSEP $3 SUBSEP $2) in looped)) {
            looped[FILENAME SUBSEP $3 SUBSEP $2] = 1
            skipped_by[$3 SUBSEP $2]++
        }
    } else if (mode == "summary" && !((FILENAME SUBSEP $3 SUBSEP $2 SUBSEP $5 SUBSEP $4 SUBSEP $7) in seen)) {
        # Once per hand-in, however many of its cases share the rule.
        seen[FILENAME SUBSEP $3 SUBSEP $2 SUBSEP $5 SUBSEP $4 SUBSEP $7] = 1
        failed_by[$3 SUBSEP $2 SUBSEP $5 SUBSEP $4 SUBSEP $7]++
    }
    next
}

# A figure as grades.csv writes it: at most two decimals, no trailing zeros.
function figure(x, text) {
    text = sprintf("%.2f", x)
    sub(/0+$/, "", text)
    sub(/\.$/, "", text)
    return text
}

function csv(field) {
    if (field ~ /[",\r\n\t]/) {
        gsub(/"/, "\"\"", field)
        return "\"" field "\""
    }
    return field
}

# A JSON string, a character at a time: gsub's replacements read backslashes differently in each
# awk. Every control character is escaped, bytes from 0x80 pass through.
function json(text, out, i, c) {
    out = ""
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (c == "\\" || c == "\"") {
            out = out "\\" c
        } else if (c == "\n") {
            out = out "\\n"
        } else if (c == "\t") {
            out = out "\\t"
        } else if (c == "\r") {
            out = out "\\r"
        } else if (c in control) {
            out = out sprintf("\\u%04x", control[c])
        } else {
            out = out c
        }
    }
    return "\"" out "\""
}

# The points a part of a line is worth per case, and what the line scores.
function part_score(key, part, points, n) {
    n = count[key SUBSEP part] + 0
    if (n == 0) {
        return state[key] == "done" ? points : 0
    }
    return points * (passed[key SUBSEP part] + 0) / n
}

# A hand-in that could not be graded scores nothing anywhere: its points are not a grade.
function line_score(key) {
    if (status ~ /^error: /) {
        return 0
    }
    return part_score(key, "answer", answer_points[key]) + part_score(key, "wording", wording_points[key])
}

function worth(i, key) {
    key = case_key[i]
    if (case_part[i] == "wording") {
        return wording_points[key] / count[key SUBSEP "wording"]
    }
    return answer_points[key] / count[key SUBSEP "answer"]
}

function line_title(key, r) {
    for (r = 1; r <= rows; r++) {
        if (row_key[r] == key) {
            break
        }
    }
    if (key in title) {
        split(key, parts, SUBSEP)
        return parts[1] " " title[key] ", " parts[2]
    }
    return row_name[r]
}

# The line as the check prints it, with its state and counts.
function line_text(key) {
    if (!(key in state)) {
        return "no line: " (status == "graded" ? "the check printed none" : status)
    }
    return text[key]
}

# Why a hand-in has no lines at all, or "" when it was checked.
function nothing_graded() {
    if (status == "empty") {
        return "Nothing was graded: the hand-in holds none of Lirvane/main.cpp, Mordix/main.cpp, " \
            "Tandrel/main.cpp and answers.md, the files that are graded."
    }
    if (status ~ /^refused: /) {
        return "Nothing was graded: the hand-in was " status "."
    }
    return ""
}

# What a hand-in that could not be graded says first, or "".
function error_note() {
    if (status ~ /^error: /) {
        return "This hand-in could not be graded, through no fault of its own: " status \
            ". It has no grade yet: the points below are not one."
    }
    return ""
}

# The failing cases of a line of one visibility ("" for both), a bullet each.
function failures(key, visibility, i, out, what) {
    out = ""
    for (i = 1; i <= cases; i++) {
        if (case_key[i] != key || case_result[i] == "pass" ||
            (visibility != "" && case_visibility[i] != visibility)) {
            continue
        }
        what = case_detail[i]
        if (case_result[i] == "skipped") {
            what = case_rule[i] ": not run, since an earlier case of this function hit the time limit"
        }
        # The check's words name the call, the graph and the rule; without them, the rule.
        out = out "- " (visibility == "" ? case_visibility[i] ", " : "") \
            (case_part[i] == "wording" ? "wording: " : "") \
            (what == "" ? case_rule[i] : what) "\n"
    }
    return out
}

END {
    if (bad) {
        exit 2
    }
    if (mode == "header") {
        out = "name"
        for (r = 1; r <= rows; r++) {
            out = out "," csv(row_name[r])
        }
        print out ",total,status,ignored,isolation"
    } else if (mode == "row") {
        # The points of a hand-in that could not be graded are left empty, never 0.
        out = csv(name)
        total = 0
        for (r = 1; r <= rows; r++) {
            score = line_score(row_key[r])
            total += score
            out = out "," (status ~ /^error: / ? "" : figure(score))
        }
        print out "," (status ~ /^error: / ? "" : figure(total)) "," csv(status) "," csv(ignored) "," \
            csv(isolation)
    } else if (mode == "feedback") {
        total = 0
        most = 0
        for (r = 1; r <= rows; r++) {
            total += line_score(row_key[r])
            most += answer_points[row_key[r]] + wording_points[row_key[r]]
        }
        print "# " name
        print ""
        print "Status: " status ". Points: " figure(total) " of " figure(most) "."
        if (error_note() != "") {
            print ""
            print error_note()
        }
        if (nothing_graded() != "") {
            print ""
            print nothing_graded()
            rows_shown = 0
        } else {
            rows_shown = rows
        }
        for (r = 1; r <= rows_shown; r++) {
            key = row_key[r]
            print ""
            print "## " line_title(key) ": " figure(line_score(key)) " of " \
                figure(answer_points[key] + wording_points[key])
            print ""
            print line_text(key)
            visible = failures(key, "visible")
            if (visible != "") {
                printf "\nVisible cases failed:\n%s", visible
            }
            secret = failures(key, "hidden")
            if (secret != "") {
                printf "\nHidden cases failed, by their rule:\n%s", secret
            }
        }
        if (ignored != "") {
            print ""
            print "Ignored, since only Lirvane/main.cpp, Mordix/main.cpp, Tandrel/main.cpp and " \
                "answers.md are graded: " ignored
        }
    } else if (mode == "json") {
        total = 0
        tests = ""
        for (r = 1; r <= rows; r++) {
            key = row_key[r]
            score = line_score(key)
            total += score
            most = answer_points[key] + wording_points[key]
            head = line_title(key)
            if (count[key SUBSEP "answer"] + count[key SUBSEP "wording"] == 0) {
                why = nothing_graded() != "" ? nothing_graded() : line_text(key)
                tests = tests test(head, score, most, why "\n", "visible")
                continue
            }
            for (v = 1; v <= 2; v++) {
                visibility = v == 1 ? "visible" : "hidden"
                got = 0
                max = 0
                n = 0
                passes = 0
                for (i = 1; i <= cases; i++) {
                    if (case_key[i] == key && case_visibility[i] == visibility) {
                        n++
                        max += worth(i)
                        if (case_result[i] == "pass") {
                            got += status ~ /^error: / ? 0 : worth(i)
                            passes++
                        }
                    }
                }
                if (n == 0) {
                    continue
                }
                if (visibility == "visible") {
                    tests = tests test(head, got, max, line_text(key) "\n" failures(key, "visible"),
                        "visible")
                } else {
                    tests = tests test(head ": hidden cases", got, max,
                        n " hidden cases, " passes " passed\n" failures(key,
                        "hidden"), "after_published")
                }
            }
        }
        sub(/,\n$/, "\n", tests)
        printf "{\n  \"score\": %s,\n  \"output\": %s,\n  \"visibility\": \"visible\",\n" \
            "  \"stdout_visibility\": \"hidden\",\n  \"tests\": [\n%s  ]\n}\n", figure(total),
            json((error_note() != "" ? error_note() " " : "") "Status: " status "." \
            (ignored == "" ? "" : " Ignored: " ignored ".")), tests
    } else if (mode == "summary") {
        print "# Summary of " total " hand-ins, " hand_ins + 0 " of them checked; " errored \
            " could not be graded (status error: in grades.csv), with no grade: never publish theirs"
        print ""
        print "| exercise and program | done | failing | not started | does not compile | error |"
        print "|---|---|---|---|---|---|"
        for (r = 1; r <= rows; r++) {
            key = row_key[r]
            printf "| %s | %d | %d | %d | %d | %d |\n", line_title(key), tally[key SUBSEP "done"],
                tally[key SUBSEP "failing"], tally[key SUBSEP "not started"],
                tally[key SUBSEP "does not compile"], tally[key SUBSEP "error"]
        }
        print ""
        print "Hand-ins that were empty or refused are in none of the counts: see grades.csv."
        print ""
        print "## The cases failed most often"
        print ""
        # A selection of the ten largest, kept in order without sort(1).
        shown = 0
        for (k in failed_by) {
            order[++shown] = k
        }
        for (i = 2; i <= shown; i++) {
            k = order[i]
            for (j = i - 1; j >= 1 && (failed_by[order[j]] < failed_by[k] ||
                (failed_by[order[j]] == failed_by[k] && order[j] > k)); j--) {
                order[j + 1] = order[j]
            }
            order[j + 1] = k
        }
        if (shown == 0) {
            print "None."
        }
        for (i = 1; i <= shown && i <= 10; i++) {
            split(order[i], parts, SUBSEP)
            printf "%d. %d hand-in%s: exercise %s, %s, %s case%s: %s\n", i, failed_by[order[i]],
                failed_by[order[i]] == 1 ? "" : "s", parts[2], parts[1], parts[3],
                parts[4] == "wording" ? ", its wording" : "", parts[5]
        }
        looping = ""
        for (k in skipped_by) {
            split(k, parts, SUBSEP)
            looping = looping (looping == "" ? "" : "; ") "exercise " parts[2] ", " parts[1] ": " \
                skipped_by[k] " hand-in" (skipped_by[k] == 1 ? "" : "s")
        }
        if (looping != "") {
            print ""
            print "Not counted above: the cases not run after a case of the same function hit " \
                "the time limit (" looping ")."
        }
    }
}

function test(name, score, max, output, visibility) {
    return "    {\"name\": " json(name) ", \"score\": " figure(score) ", \"max_score\": " \
        figure(max) ", \"visibility\": \"" visibility "\", \"output\": " json(output) "},\n"
}
