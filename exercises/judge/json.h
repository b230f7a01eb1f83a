// The one JSON writer of the check's results: string literals escaped as JSON asks, so that a
// rule, a line or a program's words never break the file.
#ifndef GRAPHS_EXERCISES_JSON_H
#define GRAPHS_EXERCISES_JSON_H

#include <string>

namespace json {

// The JSON string literal of `utf8`, quotes included: `"`, `\` and every control character below
// 0x20 escaped (\n, \t, \r, \b, \f by name, the rest as \u00XX); bytes from 0x80 passed through.
inline std::string quoted(const std::string& utf8)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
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
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0xf];
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

} // namespace json

#endif
