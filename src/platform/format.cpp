#include "format.h"

#include <cstdio>
#include <cstring>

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

}  // namespace

std::string vformat(const char* format, std::va_list args) {
    std::string out;
    std::va_list ap;
    va_copy(ap, args);
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // The conversion as snprintf is to see it: a "*" becomes its number.
        std::string conversion = "%";
        // Values a "*" takes are read only once the conversion is known valid.
        bool star_width = false;
        bool star_precision = false;
        while (is_flag(*p)) conversion += *p++;
        const std::size_t width_at = conversion.size();
        if (*p == '*') {
            star_width = true;
            ++p;
        } else {
            while (is_digit(*p)) conversion += *p++;
        }
        bool has_precision = false;
        std::string precision;
        if (*p == '.') {
            has_precision = true;
            ++p;
            if (*p == '*') {
                star_precision = true;
                ++p;
            } else {
                while (is_digit(*p)) precision += *p++;
            }
        }
        char length = 0;
        if (*p == 'h' || *p == 'l' || *p == 'L') length = *p++;
        const char conv = *p;
        if (conv == '\0' || std::strchr("diuoxXcsfeEgGp", conv) == nullptr) {
            // Not a conversion: this "%" and everything after it as they stand.
            out += start;
            break;
        }
        ++p;
        if (star_width) conversion.insert(width_at, std::to_string(va_arg(ap, int)));  // negative: left-justified
        if (star_precision) {
            const int n = va_arg(ap, int);
            if (n < 0)
                has_precision = false;  // as if none was given
            else
                precision = std::to_string(n);
        }
        if (has_precision) conversion += "." + precision;
        // Only the sizes that change what is read stay: "l" on whole numbers,
        // "L" on floating point; "h" is promoted to int anyway.
        const bool integral = std::strchr("diuoxX", conv) != nullptr;
        const bool floating = std::strchr("feEgG", conv) != nullptr;
        if ((integral && length == 'l') || (floating && length == 'L'))
            conversion += length;
        else
            length = 0;
        conversion += conv;
        out += convert(conversion, conv, length, ap);
    }
    va_end(ap);
    return out;
}

}  // namespace pc98
