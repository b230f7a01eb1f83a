// The runners' one macro, defined after the program, so that no #undef or #define of the
// program's can take it away or change it: a runner includes this right after the program.
// Each inclusion defines it again, as it stands here.
#undef GRAPHS_CALLER
// A generic lambda that calls the function `name` with its arguments. Its return type is the
// call, so a call that cannot be made is no match for std::is_invocable rather than an error.
// The call depends on the arguments' types, so its name is looked up when it is tried: at this
// point in the file, where the program's functions are declared, and in the namespaces of the
// arguments (std for the lists, none for the matrix), where no function of these names lives.
// A name the program does not declare is found nowhere, and the call is no match.
#define GRAPHS_CALLER(name)                                                                        \
    [](auto&&... arguments) -> decltype(name(std::forward<decltype(arguments)>(arguments)...)) {   \
        return name(std::forward<decltype(arguments)>(arguments)...);                              \
    }
