#ifndef TEXTNUMBER_H
#define TEXTNUMBER_H

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// Numbers as firmware prints them, shared by the text engines.
namespace textnumber {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The longest decimal number (printf's forms, nan and inf in any case, a
// leading + or -) at the start of [b, e); returns where it ends, or b when
// there is none. A value beyond float's range becomes an infinity.
inline const char *scan_decimal(const char *b, const char *e, float &out)
{
    const char *p = b;
    bool minus = false;
    if (p < e && (*p == '+' || *p == '-')) {
        minus = *p == '-';
        ++p;
    }
    // from_chars takes a minus but no plus, and neither before nan.
    if (p < e && (*p == '+' || *p == '-'))
        return b;
    double v = 0.0;
    const auto r = std::from_chars(p, e, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod tells which (an
        // infinity, or zero and the smallest subnormals).
        v = std::strtod(std::string(p, r.ptr).c_str(), nullptr);
    } else if (r.ec != std::errc()) {
        return b;
    }
    out = float(minus ? -v : v);
    return r.ptr;
}

// Exactly one decimal number, blanks around it allowed.
inline bool parse_decimal(const char *b, const char *e, float &out)
{
    while (b < e && is_blank(*b))
        ++b;
    while (e > b && is_blank(e[-1]))
        --e;
    return b < e && scan_decimal(b, e, out) == e;
}

}

#endif
