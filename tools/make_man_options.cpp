// Writes the manual page's list of options, in roff, from the command line's
// table (src/app/option_table.h), and its section on what the screens say,
// in English, from the README's table of them:
//   make_man_options OPTIONS_OUTPUT [README SCREENS_OUTPUT]
// One subsection a group, one tagged paragraph an option: its name and
// value, then its description in --help made a sentence, with option names
// in bold and the value's name in italics. One tagged paragraph a screen:
// its name, then the English of each of its texts, a line each.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_table.h"

namespace {

// Hyphens as minus signs, so that they can be typed and searched for, and
// backslashes as themselves.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else if (c == '\\')
            out += "\\e";
        else
            out += c;
    }
    return out;
}

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// A description as a sentence: "--name" in bold, the option's value name
// (DIR) as an italic "dir".
std::string sentence(const app::Option& o, std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (!text.empty() && text.back() != '.') text += '.';
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const bool starts_word = i == 0 || !word_char(text[i - 1]);
        std::size_t end = i;
        while (end < text.size() && word_char(text[end])) ++end;
        const std::string_view word = std::string_view(text).substr(i, end - i);
        if (starts_word && word.size() > 2 && word.substr(0, 2) == "--") {
            out += "\\fB" + escaped(word) + "\\fR";
            i = end;
        } else if (starts_word && !o.value.empty() && word == o.value) {
            std::string lower(word);
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out += "\\fI" + escaped(lower) + "\\fR";
            i = end;
        } else {
            out += escaped(text.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// "--name value" as the tag: the name in bold, a value's name in italics
// and lower case, offered choices in bold between plain bars.
std::string tag_of(const app::Option& o, std::string_view name) {
    std::string tag = "\\fB\\-\\-" + escaped(name) + "\\fR";
    if (o.kind == app::ValueKind::none) return tag;
    if (!o.value.empty()) {
        std::string lower(o.value);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return tag + " \\fI" + escaped(lower) + "\\fR";
    }
    tag += " ";
    bool first = true;
    for (const app::Choice& c : o.choices) {
        if (!c.offered) continue;
        if (!first) tag += "|";
        tag += "\\fB" + escaped(c.word) + "\\fR";
        first = false;
    }
    return tag;
}

// A text line broken at blanks into lines of at most 80 bytes where it can
// be; a line that would begin with a control character is guarded.
std::string wrapped(const std::string& text) {
    std::string out;
    std::string line;
    auto end_line = [&] {
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line = "\\&" + line;
        out += line + "\n";
        line.clear();
    };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > 80) end_line();
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    end_line();
    return out;
}

std::string entry(const app::Option& o) {
    std::string tag = o.short_name != 0 ? std::string("\\fB\\-") + o.short_name + "\\fR, " : "";
    tag += tag_of(o, o.name);
    if (!o.alias.empty()) tag += ", " + tag_of(o, o.alias);
    const std::string description = sentence(o, app::filled(o, o.manual.empty() ? o.help : o.manual));
    return ".TP\n" + tag + "\n" + wrapped(description);
}

// Text for roff: escaped() as ASCII, every other character as \[uXXXX].
std::string roff_text(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += escaped(utf8.substr(i, 1));
            ++i;
            continue;
        }
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t cp = b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\[u%04X]", static_cast<unsigned>(cp));
        out += hex;
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Markdown's links as their text, and its code spans as plain text.
std::string plain(std::string_view markdown) {
    std::string out;
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        const char c = markdown[i];
        if (c == '`') continue;
        if (c == ']' && i + 1 < markdown.size() && markdown[i + 1] == '(') {
            const std::size_t close = markdown.find(')', i);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        if (c == '[' && markdown.find("](", i) != std::string_view::npos) continue;
        out += c;
    }
    return out;
}

// The README's table "| Screen | Text | Meaning |" as tagged paragraphs: a
// row without a screen of its own belongs to the one above. Empty when
// there is no such table.
std::string screens_section(std::istream& readme) {
    std::string roff, line;
    bool in_table = false;
    while (std::getline(readme, line)) {
        if (!in_table) {
            in_table = line.rfind("| Screen | Text | Meaning |", 0) == 0;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        if (line.empty() || line[0] != '|') break;
        // | screen | text | meaning |
        std::vector<std::string> cells;
        for (std::size_t at = 1; at < line.size();) {
            const std::size_t bar = line.find('|', at);
            if (bar == std::string::npos) break;
            cells.push_back(trimmed(std::string_view(line).substr(at, bar - at)));
            at = bar + 1;
        }
        if (cells.size() < 3) continue;
        if (!cells[0].empty()) {
            roff += ".TP\n\\fB" + roff_text(cells[0]) + "\\fR\n";
        } else if (!roff.empty()) {
            roff += ".br\n";
        }
        roff += wrapped(roff_text(plain(cells[2])));
    }
    return roff;
}

bool write_file(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.flush();
    if (out) return true;
    std::perror(path);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: make_man_options OPTIONS_OUTPUT [README SCREENS_OUTPUT]\n";
        return 2;
    }
    std::string roff;
    for (const app::OptionGroup& g : app::option_groups()) {
        roff += ".SS " + escaped(g.manual) + "\n";
        for (const app::Option& o : app::option_table())
            if (o.group == g.group) roff += entry(o);
    }
    if (!write_file(argv[1], roff)) return 1;
    if (argc == 2) return 0;
    std::ifstream readme(argv[2]);
    const std::string screens = screens_section(readme);
    if (screens.empty()) {
        std::cerr << "make_man_options: " << argv[2] << " has no table \"| Screen | Text | Meaning |\"\n";
        return 1;
    }
    return write_file(argv[3], screens) ? 0 : 1;
}
