// What the runners of Lirvane and Mordix share to find, at compile time, which of the functions the
// exercises ask for a program holds. A runner includes this file, then one program's source with
// its main renamed, then caller.h. Its names, like all of the runners', are in namespace __graphs:
// a reserved name, which no program may declare, so that none of a program's names can meet them.
#ifndef GRAPHS_EXERCISES_CHECK_H
#define GRAPHS_EXERCISES_CHECK_H

#include <string>
#include <type_traits>
#include <utility>

#include "exercises.h"

namespace __graphs {

// Converts to a reference to any type, so that a call with k of these matches any function of k
// parameters, whatever their types: the way to see that a name is declared when the call that
// the exercise asks for does not match. Named only in unevaluated calls, so never defined.
struct Any {
    template <class T> operator T&() const;
};

// Whether a function reachable through F takes between 0 and 6 arguments of some types.
template <class F> constexpr bool takesSomeArguments()
{
    return std::is_invocable_v<F> || std::is_invocable_v<F, Any> ||
           std::is_invocable_v<F, Any, Any> || std::is_invocable_v<F, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any, Any> ||
           std::is_invocable_v<F, Any, Any, Any, Any, Any, Any>;
}

// What a program holds of a function an exercise asks for.
enum class Found {
    no,          // nothing of that name
    notCallable, // the name, but no call with the asked arguments that returns the asked type
    callable,    // a call with the asked arguments returns the asked type
};

// How a function reached through the caller F is found, for a call with arguments of the types
// Arguments that must return R.
template <class R, class F, class... Arguments> constexpr Found find()
{
    if constexpr (std::is_invocable_v<F, Arguments...>) {
        return std::is_same_v<std::invoke_result_t<F, Arguments...>, R> ? Found::callable
                                                                        : Found::notCallable;
    } else {
        return takesSomeArguments<F>() ? Found::notCallable : Found::no;
    }
}

// The name of a type as the student writes it, or "" for one these checks do not name.
template <class T> std::string typeName()
{
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_same_v<T, signed char>) {
        return "signed char";
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        return "unsigned char";
    } else if constexpr (std::is_same_v<T, short>) {
        return "short";
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        return "unsigned short";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return "unsigned";
    } else if constexpr (std::is_same_v<T, long>) {
        return "long";
    } else if constexpr (std::is_same_v<T, unsigned long>) {
        return "unsigned long";
    } else if constexpr (std::is_same_v<T, long long>) {
        return "long long";
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        return "unsigned long long";
    } else if constexpr (std::is_same_v<T, float>) {
        return "float";
    } else if constexpr (std::is_same_v<T, double>) {
        return "double";
    } else if constexpr (std::is_same_v<T, std::pair<int, int>>) {
        return "std::pair<int, int>";
    } else {
        return "";
    }
}

// What a program holds of each function the exercises ask for.
struct Holds {
    Found hasEdge;
    Found degree;
    Found removeEdge;
    Found bfsOrder;

    // What it holds of the function named `name`; no for a name the exercises do not ask for.
    Found of(const std::string& name) const
    {
        return name == "hasEdge"      ? hasEdge
               : name == "degree"     ? degree
               : name == "removeEdge" ? removeEdge
               : name == "bfsOrder"   ? bfsOrder
                                      : Found::no;
    }
};

// Where an exercise stands, as the line of check-exercises says it.
enum class State { notStarted, failing, ready };

struct Status {
    State state;
    std::string text; // the declaration to write, or why it is failing; empty when ready
};

// The usual status of a function an exercise asks for, `declaration` as the line asks for it:
// `problem` is why the cases cannot run though the function is there, or "".
inline Status statusOf(const Found found, const std::string& name, const std::string& declaration,
                       const std::string& problem)
{
    switch (found) {
    case Found::no:
        return {State::notStarted, "write " + declaration};
    case Found::notCallable:
        return {State::failing, name + " found, but not callable as " + declaration};
    case Found::callable:
        break;
    }
    return problem.empty() ? Status{State::ready, ""} : Status{State::failing, problem};
}

} // namespace __graphs

#endif
