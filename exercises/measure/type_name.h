// The name of the type T as a program writes it, as the exercises' check names it (check.h), or,
// for a type the check does not name, its size.
#ifndef GRAPHS_MEASURE_TYPE_NAME_H
#define GRAPHS_MEASURE_TYPE_NAME_H

#include <string>

#include "exercises/check/check.h"

template <class T> std::string typeName()
{
    const std::string name = __graphs::typeName<T>();
    return name.empty() ? "a type of " + std::to_string(sizeof(T)) + " bytes" : name;
}

#endif
