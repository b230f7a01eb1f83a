// The comparison of one case: what the runner observed, and how its process ended, against the
// model, worded in graph terms with the rule the case tests.
#ifndef GRAPHS_JUDGE_JUDGEMENT_H
#define GRAPHS_JUDGE_JUDGEMENT_H

#include <string>
#include <vector>

#include "cases.h"
#include "observations.h"
#include "processes.h"

namespace judge {

struct Part {
    std::string part = "answer";  // or wording
    std::string outcome = "pass"; // fail, skipped, error
    std::string detail;           // what is wrong, in graph terms, with the rule
    std::string hiddenDetail;     // the same at the rule's level, for a hidden case

    bool pass() const
    {
        return outcome == "pass";
    }
};

// How a run ended, for the wording: the process's end and its time limit in seconds.
struct Ending {
    Ran ran;
    int timeLimit = 5;
};

// The parts (answer, and wording for a refusal) of case `c`, resolved, as `seen` and `ending`
// show it; `size` is "" or how the program was rebuilt for the case ("vertexCount = 7").
std::vector<Part> judgeCase(const Program& program, const Case& c, bool weighted,
                            const Observed& seen, const Ending& ending,
                            const std::string& size = "");

// The case failed without a run: `why` says it in graph terms.
Part failedCase(const Case& c, const std::string& why, const std::string& size = "");

} // namespace judge

#endif
