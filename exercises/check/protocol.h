// The one text form of what passes between the judge and a runner: a file of lines, each a word
// and a value, where the value is escaped so that a line end, a tab or a backslash inside it
// cannot start another line or field. The runner writes what it observed so; the judge reads it.
#ifndef GRAPHS_EXERCISES_PROTOCOL_H
#define GRAPHS_EXERCISES_PROTOCOL_H

#include <string>
#include <utility>

namespace __graphs {

// The runners' bound on a process's memory (memory.h), which the judge's lines quote.
inline constexpr int memoryCapMegabytes = 8;

inline std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

inline std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

// One line of the file: its word, and its value unescaped.
inline std::pair<std::string, std::string> field(const std::string& line)
{
    const auto space = line.find(' ');
    return {line.substr(0, space),
            space == std::string::npos ? "" : unescaped(line.substr(space + 1))};
}

} // namespace __graphs

#endif
