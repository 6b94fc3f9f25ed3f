#include "format.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace pc98 {

namespace {

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <typename T>
std::string format_one(const std::string& conversion, T value) {
    const int need = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (need <= 0) return {};
    std::string out(static_cast<std::size_t>(need) + 1, '\0');
    std::snprintf(out.data(), out.size(), conversion.c_str(), value);
    out.resize(static_cast<std::size_t>(need));
    return out;
}

std::string convert(const std::string& conversion, char conv, char length, std::va_list& args) {
    switch (conv) {
    case 'd':
    case 'i':
        return length == 'l' ? format_one(conversion, va_arg(args, long)) : format_one(conversion, va_arg(args, int));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return length == 'l' ? format_one(conversion, va_arg(args, unsigned long))
                             : format_one(conversion, va_arg(args, unsigned));
    case 'c': return format_one(conversion, va_arg(args, int));
    case 's': {
        const char* s = va_arg(args, const char*);
        return format_one(conversion, s ? s : "(null)");
    }
    case 'p': return format_one(conversion, va_arg(args, void*));
    default:  // f e E g G
        return length == 'L' ? format_one(conversion, va_arg(args, long double))
                             : format_one(conversion, va_arg(args, double));
    }
}

// One conversion as written: "%-*.3ld" has the flags "-", its width from
// the arguments, precision 3, length 'l' and conversion 'd'.
struct Conversion {
    std::string flags;
    std::string width;  // digits, or the number a "*" took
    bool width_from_args = false;
    std::optional<std::string> precision;  // after a '.': digits (none is 0)
    bool precision_from_args = false;
    char length = 0;
    char conv = 0;
};

// Reads the conversion after a '%' up to its conversion character, moving p
// past it; false when the text there begins none.
bool read_conversion(const char*& p, Conversion& c) {
    while (is_flag(*p)) c.flags += *p++;
    if (*p == '*') {
        c.width_from_args = true;
        ++p;
    } else {
        while (is_digit(*p)) c.width += *p++;
    }
    if (*p == '.') {
        c.precision.emplace();
        ++p;
        if (*p == '*') {
            c.precision_from_args = true;
            ++p;
        } else {
            while (is_digit(*p)) *c.precision += *p++;
        }
    }
    if (*p == 'h' || *p == 'l' || *p == 'L') c.length = *p++;
    c.conv = *p;
    if (c.conv == '\0' || std::strchr("diuoxXcsfeEgGp", c.conv) == nullptr) return false;
    ++p;
    return true;
}

// The values of the conversion's "*"s, read once it is known valid: a
// negative width left-justifies, a negative precision is as if none was
// given.
void take_stars(Conversion& c, std::va_list& args) {
    if (c.width_from_args) c.width = std::to_string(va_arg(args, int));
    if (c.precision_from_args) {
        const int n = va_arg(args, int);
        if (n < 0)
            c.precision.reset();
        else
            c.precision = std::to_string(n);
    }
}

// Only the sizes that change what is read stay: "l" on whole numbers, "L"
// on floating point; "h" is promoted to int anyway.
char kept_length(const Conversion& c) {
    const bool integral = std::strchr("diuoxX", c.conv) != nullptr;
    const bool floating = std::strchr("feEgG", c.conv) != nullptr;
    return (integral && c.length == 'l') || (floating && c.length == 'L') ? c.length : '\0';
}

// The conversion as snprintf is to see it.
std::string snprintf_spec(const Conversion& c) {
    std::string spec = "%" + c.flags + c.width;
    if (c.precision) spec += "." + *c.precision;
    if (const char length = kept_length(c)) spec += length;
    return spec + c.conv;
}

}  // namespace

std::string vformat(const char* format, std::va_list args) {
    std::string out;
    std::va_list ap;
    va_copy(ap, args);
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        Conversion c;
        if (!read_conversion(p, c)) {
            // Not a conversion: this "%" and everything after it as they stand.
            out += start;
            break;
        }
        take_stars(c, ap);
        out += convert(snprintf_spec(c), c.conv, kept_length(c), ap);
    }
    va_end(ap);
    return out;
}

}  // namespace pc98
