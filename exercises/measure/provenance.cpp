/*
 * Builds short descriptions of the machine and the build for the head of a measurement's output.
 * The processor and the allowed cores are looked up while the program runs, from Linux's /proc
 * files through fieldOf or from sysctl on macOS, with a plain sentence as the fallback. The
 * compiler and its library come from predefined macros, so they describe the build of this source.
 * The functions share no state and can be called in any order.
 */
#include "provenance.h"

#include <cstddef>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__APPLE__)
#include <sys/sysctl.h>
#endif

namespace {

// The value of the first line of the file `path` that starts with `name`, after its colon.
std::string fieldOf(const char* const path, const std::string& name)
{
    // A file that cannot be opened makes the first getline fail, so a system without /proc ends at
    // the empty result, which callers take as "not found".
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(name, 0) == 0 && colon != std::string::npos) {
            const std::size_t start = line.find_first_not_of(" \t", colon + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

// How many cores a list such as 0-3,8,10-11 names.
int coresIn(const std::string& list)
{
    // For 0-3,8,10-11 the ranges add 4, 1 and 2, so the result is 7.
    int count = 0;
    std::istringstream in(list);
    std::string range;
    while (std::getline(in, range, ',')) {
        int first = 0;
        int last = 0;
        char dash = 0;
        std::istringstream part(range);
        part >> first;
        // A lone number such as 8 has no dash to read, so the range ends where it starts and
        // counts as one core.
        last = part >> dash >> last ? last : first;
        count += last - first + 1;
    }
    return count;
}

} // namespace

std::string processor()
{
#if defined(__APPLE__)
    char brand[256] = {};
    std::size_t size = sizeof(brand);
    if (sysctlbyname("machdep.cpu.brand_string", brand, &size, nullptr, 0) == 0) {
        return std::string(brand) + " (macOS)";
    }
#endif
    // The first field with a value wins. The match is on the start of the line and minds case, so
    // "model name" and "Model" are different fields.
    for (const char* const field : {"model name", "Model", "Hardware"}) {
        const std::string name = fieldOf("/proc/cpuinfo", field);
        if (!name.empty()) {
            return name + " (Linux)";
        }
    }
    return "not known on this system";
}

// The cores this process may run on, as its affinity mask allows, out of the machine's.
std::string cores()
{
    const std::string machine = std::to_string(std::thread::hardware_concurrency());
    const std::string allowed = fieldOf("/proc/self/status", "Cpus_allowed_list");
    if (!allowed.empty()) {
        return std::to_string(coresIn(allowed)) + " of the " + machine +
               " logical cores, as its affinity mask allows: " + allowed;
    }
#if defined(__APPLE__)
    return "any of the " + machine + " logical cores (macOS has no affinity masks)";
#else
    return machine + " logical cores (this system's affinity mask is not read)";
#endif
}

std::string compiler()
{
    // Clang is tested before GCC because it defines __GNUC__ too. The library is found separately
    // below, since Clang can be used with either libc++ or libstdc++.
    std::string name;
#if defined(__clang__)
#if defined(__apple_build_version__)
    name = "Apple Clang ";
#else
    name = "Clang ";
#endif
    name += std::to_string(__clang_major__) + '.' + std::to_string(__clang_minor__) + '.' +
            std::to_string(__clang_patchlevel__);
#elif defined(__GNUC__)
    name = "GCC " + std::to_string(__GNUC__) + '.' + std::to_string(__GNUC_MINOR__) + '.' +
           std::to_string(__GNUC_PATCHLEVEL__);
#elif defined(_MSC_VER)
    name = "MSVC " + std::to_string(_MSC_FULL_VER);
#else
    name = "a compiler it does not know";
#endif
#if defined(_LIBCPP_VERSION)
    const int version = _LIBCPP_VERSION;
    // libc++ changed the scale of its version number: 15007 is divided by 1000 to give 15, 170006
    // by 10000 to give 17.
    name += ", libc++ " + std::to_string(version >= 100000 ? version / 10000 : version / 1000);
#elif defined(__GLIBCXX__)
    name += ", libstdc++ " + std::to_string(_GLIBCXX_RELEASE);
#elif defined(_MSVC_STL_VERSION)
    name += ", Microsoft STL " + std::to_string(_MSVC_STL_VERSION);
#endif
    return name;
}

std::string now()
{
    const std::time_t time = std::time(nullptr);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M UTC", std::gmtime(&time));
    return text;
}
