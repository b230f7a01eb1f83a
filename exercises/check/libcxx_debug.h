// For libc++ 14's debug mode, which the runners turn on to check iterators: it keeps a
// table of the strings and iterators that code built with it made, and crashes on a string that
// std::to_string made inside the library, built without it, as soon as that string is moved
// (`"vertex " + std::to_string(u)`). So std::to_string is made here, in the runner's own code,
// under a reserved name, which the macro gives every later use of it.
#ifndef GRAPHS_EXERCISES_LIBCXX_DEBUG_H
#define GRAPHS_EXERCISES_LIBCXX_DEBUG_H

#include <cstdio>
#include <string>

namespace std {

template <class Number> string __graphs_to_string(const char* format, const Number value)
{
    char text[512];
    snprintf(text, sizeof text, format, value);
    return string(text);
}

inline string __graphs_to_string(const int value)
{
    return __graphs_to_string("%d", value);
}
inline string __graphs_to_string(const long value)
{
    return __graphs_to_string("%ld", value);
}
inline string __graphs_to_string(const long long value)
{
    return __graphs_to_string("%lld", value);
}
inline string __graphs_to_string(const unsigned value)
{
    return __graphs_to_string("%u", value);
}
inline string __graphs_to_string(const unsigned long value)
{
    return __graphs_to_string("%lu", value);
}
inline string __graphs_to_string(const unsigned long long value)
{
    return __graphs_to_string("%llu", value);
}
inline string __graphs_to_string(const float value)
{
    return __graphs_to_string("%f", static_cast<double>(value));
}
inline string __graphs_to_string(const double value)
{
    return __graphs_to_string("%f", value);
}
inline string __graphs_to_string(const long double value)
{
    return __graphs_to_string("%Lf", value);
}

} // namespace std

#define to_string __graphs_to_string

#endif
