#include "script.h"

#include <cctype>
#include <charconv>
#include <string>
#include <string_view>

#include "host/core/printable.h"
#include "machine/keys.h"
#include "machine/utf8.h"

namespace host {

namespace keys = machine::keys;

namespace {

// Views into the script, never copies: a script of one 64 MiB token costs
// no more than the script.
struct Token {
    std::string_view text;  // a quoted token's text between its quotes, escapes and all
    int line;
    int column;
    bool quoted;
    bool closed;           // a quoted token found its closing quote
    std::string_view raw;  // the token as it stands in the script
};

class Lexer {
public:
    explicit Lexer(const std::string& text) : text_(&text) {
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) pos_ = 3;  // a byte-order mark
    }

    std::optional<Token> next() {
        skip_space_and_comments();
        if (pos_ >= text_->size()) return std::nullopt;
        Token t{{}, line_, column_, false, true, {}};
        const std::string_view all(*text_);
        const std::size_t begin = pos_;
        if (peek() == '"') {
            t.quoted = true;
            t.closed = false;
            bump();
            while (pos_ < text_->size() && !at_line_end()) {
                if (peek() == '"') {
                    t.text = all.substr(begin + 1, pos_ - begin - 1);
                    bump();
                    t.closed = true;
                    break;
                }
                if (peek() == '\\' && pos_ + 1 < text_->size() &&
                    ((*text_)[pos_ + 1] == '"' || (*text_)[pos_ + 1] == '\\'))
                    bump();
                bump();
            }
        }
        // A token runs to the next blank or comment; anything glued to a
        // closing quote makes the whole token unknown.
        const std::size_t end_of_quote = pos_;
        while (pos_ < text_->size() && !std::isspace(static_cast<unsigned char>(peek())) && peek() != '#') bump();
        t.raw = all.substr(begin, pos_ - begin);
        if (!t.quoted || pos_ != end_of_quote) {
            t.quoted = false;
            t.closed = true;
            t.text = t.raw;
        }
        return t;
    }

private:
    char peek() const { return (*text_)[pos_]; }
    // LF, CR LF and a lone CR each end a line (the CR of a CR LF is a blank
    // on the line it ends).
    bool at_line_end() const { return peek() == '\n' || peek() == '\r'; }
    bool ends_line() const {
        return peek() == '\n' || (peek() == '\r' && (pos_ + 1 == text_->size() || (*text_)[pos_ + 1] != '\n'));
    }
    // Columns count characters: the bytes of one UTF-8 character share a
    // column, and a byte that is no UTF-8 takes one of its own.
    void bump() {
        if (pos_ >= char_end_) char_end_ = pos_ + machine::utf8_step(*text_, pos_);
        const bool new_line = ends_line();
        ++pos_;
        if (new_line) {
            ++line_;
            column_ = 1;
        } else if (pos_ == char_end_) {
            ++column_;
        }
    }
    void skip_space_and_comments() {
        while (pos_ < text_->size()) {
            if (peek() == '#') {
                while (pos_ < text_->size() && !at_line_end()) bump();
            } else if (std::isspace(static_cast<unsigned char>(peek()))) {
                bump();
            } else {
                break;
            }
        }
    }

    const std::string* text_;
    std::size_t pos_ = 0;
    std::size_t char_end_ = 0;  // where the character holding pos_ ends
    int line_ = 1;
    int column_ = 1;
};

// The character that begins at byte i: a whole UTF-8 character, or the one
// byte there when it is no UTF-8.
std::string_view char_at(std::string_view s, std::size_t i) { return s.substr(i, machine::utf8_step(s, i)); }

bool is_bare_keys(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.')) return false;
    return !s.empty();
}

bool is_snap_name(std::string_view s) {
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return !s.empty();
}

std::optional<std::uint16_t> raw_key(std::string_view s) {
    if (s.size() != 6 || s[0] != '0' || s[1] != 'x') return std::nullopt;
    unsigned v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

std::optional<std::uint64_t> at_time(std::string_view s) {
    if (s.size() < 2 || s[0] != '@') return std::nullopt;
    std::uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), v);
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string where(const std::string& source, const Token& t) {
    return printable(source, 200) + ":" + std::to_string(t.line) + ":" + std::to_string(t.column) + ": ";
}

// What is wrong with a script, and at which token.
struct Fault {
    Token at;
    std::string what;
};
using Step = std::optional<Fault>;  // nothing: the token was taken

// "TEXT": each character typed as the main keyboard types it. Only ASCII
// is typed, one byte and one column each, so the column of the first
// character that cannot be is counted on the way.
Step type_text(const Token& t, std::vector<std::uint16_t>& keys) {
    if (!t.closed) return Fault{t, "text " + printable(t.raw) + " has no closing quote"};
    int column = t.column + 1;
    for (std::size_t i = 0; i < t.text.size(); ++i, ++column) {
        if (t.text[i] == '\\' && i + 1 < t.text.size() && (t.text[i + 1] == '"' || t.text[i + 1] == '\\')) {
            ++i;
            ++column;
        }
        const char c = t.text[i];
        const auto key = c >= 0x20 && c <= 0x7E ? keys::for_char(c) : std::nullopt;
        if (!key) {
            Token at = t;
            at.column = column;
            return Fault{at, "unknown key '" + printable(char_at(t.text, i)) + "'"};
        }
        keys.push_back(*key);
    }
    return std::nullopt;
}

// "snap NAME", and an "@MS" right after the name for a timed snapshot.
Step take_snap(Lexer& lex, const Token& snap, Script& script) {
    const auto name = lex.next();
    if (!name || name->quoted || !is_snap_name(name->text))
        return Fault{name ? *name : snap, "snap needs a NAME of letters, digits, '_' and '-'"};
    if (name->text == "final")
        return Fault{*name, "snap final: the name is taken by the snapshot at the end of the run"};
    if (script.snaps.size() == max_snapshots)
        return Fault{snap, "snap " + printable(name->text) + ": a script takes at most " +
                               std::to_string(max_snapshots) + " snapshots"};
    Lexer peek = lex;
    const auto maybe_at = peek.next();
    if (!maybe_at || maybe_at->quoted || maybe_at->text.empty() || maybe_at->text[0] != '@') {
        script.snaps.push_back({std::string(name->text), script.keys.size(), std::nullopt});
        return std::nullopt;
    }
    const auto ms = at_time(maybe_at->text);
    if (!ms) return Fault{*maybe_at, "snap time '" + printable(maybe_at->text) + "' is not @MILLISECONDS"};
    lex = peek;
    script.snaps.push_back({std::string(name->text), script.keys.size(), *ms});
    return std::nullopt;
}

// "+MS": the next key's time since the key before it.
Step take_pause(const Token& t, Script& script) {
    std::uint32_t ms = 0;
    const char* first = t.text.data() + 1;
    const char* last = t.text.data() + t.text.size();
    auto [ptr, ec] = std::from_chars(first, last, ms);
    if (first == last || ec != std::errc{} || ptr != last)
        return Fault{t, "pause '" + printable(t.text) + "' is not +MILLISECONDS"};
    if (ms > max_pauses_ms - script.pauses_ms)
        return Fault{t, "pause '" + printable(t.text) + "': the script's pauses add up to more than a year (" +
                            std::to_string(max_pauses_ms) + " ms)"};
    script.pauses_ms += ms;
    if (!script.pauses.empty() && script.pauses.back().before_key == script.keys.size())
        script.pauses.back().ms += ms;
    else
        script.pauses.push_back({script.keys.size(), ms});
    return std::nullopt;
}

std::string upper(std::string_view token) {
    std::string s(token);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The key a token may have meant: a key's name not in capitals ("ret",
// "Esc"), or another name for one ("ENTER").
std::optional<std::string> meant(std::string_view token) {
    static const struct {
        const char* name;
        const char* key;
    } others[] = {{"ENTER", "RET"}, {"RETURN", "RET"}, {"BACKSPACE", "BS"}, {"ESCAPE", "ESC"}};
    const std::string u = upper(token);
    for (const auto& o : others)
        if (u == o.name) return o.key;
    if (keys::named(u)) return u;
    return std::nullopt;
}

// "r, e and t".
std::string spelt(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0) out += i + 1 == s.size() ? " and " : ", ";
        out += s[i];
    }
    return out;
}

// A raw key value, a key's name, or bare keys typed one by one (what looks
// meant for a key, "ret", types them too, with a warning).
Step type_keys(const Token& t, std::vector<std::uint16_t>& keys, std::vector<Fault>& warnings) {
    if (const auto raw = raw_key(t.text)) {
        keys.push_back(*raw);
        return std::nullopt;
    }
    if (const auto named = keys::named(t.text)) {
        keys.push_back(*named);
        return std::nullopt;
    }
    // "0x" always begins a raw key value: "0x12" is no typing of 0, x, 1, 2.
    if (is_bare_keys(t.text) && t.text.rfind("0x", 0) != 0) {
        for (char c : t.text) keys.push_back(*keys::for_char(c));
        if (const auto key = meant(t.text))
            warnings.push_back(
                {t, "'" + std::string(t.text) + "' types " + spelt(t.text) + "; did you mean " + *key + "?"});
        return std::nullopt;
    }
    const auto key = meant(t.text);
    return Fault{t, "unknown key '" + printable(t.text) + "'" + (key ? " (did you mean " + *key + "?)" : "")};
}

}  // namespace

std::optional<Script> parse_script(const std::string& text, const std::string& source_name, Failure& error) {
    Script script;
    // No script has more keys than bytes: room for them all at once, so
    // that the keys of a 64 MiB script are never copied while they grow
    // (room that takes no memory until a key is written into it).
    script.keys.reserve(text.size());
    std::vector<Fault> warnings;
    Lexer lex(text);
    while (const auto t = lex.next()) {
        const Step fault = t->quoted           ? type_text(*t, script.keys)
                           : t->text == "snap" ? take_snap(lex, *t, script)
                           : t->text[0] == '+' ? take_pause(*t, script)
                                               : type_keys(*t, script.keys, warnings);
        if (fault) {
            error.message = where(source_name, fault->at) + fault->what;
            return std::nullopt;
        }
    }
    for (const Fault& w : warnings) script.warnings.push_back(where(source_name, w.at) + w.what);
    return script;
}

}  // namespace host
