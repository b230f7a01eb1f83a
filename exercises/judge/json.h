// The one JSON writer of the check and the grader: a string as a JSON string literal.
#ifndef GRAPHS_JSON_H
#define GRAPHS_JSON_H

#include <cstdio>
#include <string>

namespace json {

// The JSON string literal of `utf8`, quotes included: `"` and `\` escaped, every control
// character below 0x20 escaped (\n, \t, \r, \b, \f by name, the rest as \u00XX), bytes from
// 0x80 passed through.
inline std::string quoted(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

} // namespace json

#endif
