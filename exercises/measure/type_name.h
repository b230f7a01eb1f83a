// The name of the type T as a program writes it, for the types that an entry of Lirvane's lists or
// a cell of Mordix's matrix can be in the exercises; any other by its size.
#ifndef GRAPHS_MEASURE_TYPE_NAME_H
#define GRAPHS_MEASURE_TYPE_NAME_H

#include <string>
#include <type_traits>
#include <utility>

template <class T> std::string typeName()
{
    if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, std::pair<int, int>>) {
        return "std::pair<int, int>";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<T, char>) {
        return "char";
    } else if constexpr (std::is_same_v<T, signed char>) {
        return "signed char";
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        return "unsigned char";
    } else if constexpr (std::is_same_v<T, short>) {
        return "short";
    } else {
        return "a type of " + std::to_string(sizeof(T)) + " bytes";
    }
}

#endif
