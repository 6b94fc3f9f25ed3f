/*
 * Turns the machine's state into JSON text and writes it to disk beside two PNG pictures. The
 * append functions add to one string in a fixed order, and write_snapshot_json hands that string
 * to a callback: append_sound sends it off and empties it when it has grown large, and what is
 * left goes out at the end. snapshot_json gathers the pieces in memory, while write_snapshot
 * passes them to a part file. The sections up to the sound end with the comma for the next one;
 * the cells leave none, so the optional gloss brings its own.
 */
#include "snapshot.h"

#include <cstdio>
#include <vector>

#include "host/core/failure.h"
#include "host/core/file_out.h"
#include "host/core/printable.h"
#include "machine/sjis.h"
#include "render/frame.h"
#include "render/png_file.h"

namespace host::replay {

namespace {

// Bytes from 0x80 up pass through unchanged, so UTF-8 input stays UTF-8. The loop variable has to
// be unsigned: as signed chars those bytes would be negative, count as below 0x20 and be escaped.
void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

const char* boolean(bool b) { return b ? "true" : "false"; }

constexpr int rows = machine::TextPlane::rows;
constexpr int cols = machine::TextPlane::cols;

// The lines of a list of rows, each made by row(r), and its end.
template <typename Row>
void append_rows(std::string& out, const char* name, Row row) {
    out += " \"";
    out += name;
    out += "\": [\n";
    for (int r = 1; r <= rows; ++r) {
        out += "  ";
        row(r);
        // JSON allows no comma after the last element.
        out += r < rows ? ",\n" : "\n";
    }
    out += " ],\n";
}

// Whose snapshot, in what state, when.
void append_head(std::string& out, const machine::Machine& m, const SnapshotInfo& info) {
    out += "{\"format\": 1, \"name\": ";
    append_json_string(out, info.name);
    out += ", \"state\": ";
    out += info.exited ? "\"exited\"" : "\"waiting\"";
    out += ", \"exit_status\": ";
    // Without a status this is null, which a reader can tell from status 0.
    out += info.exit_status ? std::to_string(*info.exit_status) : "null";
    out += ",\n \"time_ms\": " + std::to_string(m.now_ms());
    out += ", \"keys_read\": " + std::to_string(m.keyboard.keys_read());
    out += ",\n";
}

// The text plane: each row as text, as Shift JIS bytes in hex, and its
// attributes.
void append_text_plane(std::string& out, const machine::TextPlane& t) {
    append_rows(out, "text", [&](int r) { append_json_string(out, machine::row_to_utf8(t, r)); });
    static const char hex[] = "0123456789abcdef";
    append_rows(out, "sjis", [&](int r) {
        out += '"';
        for (int c = 1; c <= cols; ++c) {
            const std::uint8_t b = t.at(c, r).byte;
            // High half first: byte 0x82 is written as 82, so a row is two digits a column with
            // nothing between them.
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += '"';
    });
    append_rows(out, "attr", [&](int r) {
        out += '[';
        for (int c = 1; c <= cols; ++c) {
            out += std::to_string(t.at(c, r).attr);
            if (c < cols) out += ", ";
        }
        out += ']';
    });
}

// The cursor, the text window and attribute, the function-key row, the
// graphics plane.
void append_state(std::string& out, const machine::Machine& m) {
    const machine::TextPlane& t = m.text;
    out += " \"cursor\": {\"col\": " + std::to_string(t.cursor_col()) + ", \"row\": " + std::to_string(t.cursor_row()) +
           ", \"visible\": " + boolean(t.cursor_visible()) + "},\n";
    const machine::Rect& w = t.window();
    out += " \"window\": [" + std::to_string(w.left) + ", " + std::to_string(w.top) + ", " + std::to_string(w.right) +
           ", " + std::to_string(w.bottom) + "]";
    out += ", \"text_attr\": " + std::to_string(t.attr());
    out += ", \"fkey_row\": ";
    out += boolean(t.fkey_row_shown());
    out += ",\n \"graphics\": {\"open\": ";
    out += boolean(m.graphics.is_open());
    out += ", \"color\": " + std::to_string(m.graphics.colour()) + "},\n";
}

// Every tone change since the start; what has grown past a piece goes to
// json_out on the way. False when it refused a piece.
bool append_sound(std::string& out, const ToneHistory& tones, const JsonOut& json_out) {
    constexpr std::size_t piece = std::size_t{64} << 10;
    out += " \"sound\": [";
    // A flag of its own, since an empty out cannot mark the start of the list: out arrives holding
    // the earlier sections and is emptied in mid-list.
    bool first = true;
    ToneHistory::Reader tone(tones);
    for (machine::ToneChange c{}; tone.next(c);) {
        if (!first) out += ", ";
        first = false;
        out += '[';
        out += std::to_string(c.ms);
        out += ", ";
        out += std::to_string(c.hz);
        out += ']';
        // Tested after a whole entry, so a piece is never cut inside one. The string is emptied
        // only once json_out has taken it.
        if (out.size() >= piece) {
            if (!json_out(out)) return false;
            out.clear();
        }
    }
    out += "],\n";
    return true;
}

// The character that starts at each cell, "" for the second cell of a wide
// one.
void append_cells(std::string& out, const machine::TextPlane& t) {
    out += " \"cells\": [\n";
    for (int r = 1; r <= rows; ++r) {
        // The strings start out empty, and that is what gives the second cell its "": a wide
        // character starting at column 5 fills index 4 and leaves index 5 alone.
        std::vector<std::string> cells(cols);
        for (const machine::RowChar& ch : machine::decode_row(t, r))
            if (ch.col >= 1 && ch.col <= cols)
                cells[static_cast<std::size_t>(ch.col - 1)] = machine::utf8_encode(ch.cp);
        out += "  [";
        for (int c = 1; c <= cols; ++c) {
            append_json_string(out, cells[static_cast<std::size_t>(c - 1)]);
            if (c < cols) out += ", ";
        }
        out += r < rows ? "],\n" : "]\n";
    }
    out += " ]";
}

// With --gloss, the gloss of the screen: its lines, a string each.
void append_gloss(std::string& out, const SnapshotInfo& info) {
    // Without a gloss the key is left out altogether; a gloss of no lines still gives an empty
    // list.
    if (!info.gloss) return;
    out += ",\n \"gloss\": [";
    for (std::size_t i = 0; i < info.gloss->size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        append_json_string(out, (*info.gloss)[i]);
    }
    out += info.gloss->empty() ? "]" : "\n ]";
}

}  // namespace

// False comes back as soon as a piece is refused in the sound list, or from the last piece, so the
// text is complete only when this returns true.
bool write_snapshot_json(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info,
                         const JsonOut& json_out) {
    std::string out;
    append_head(out, m, info);
    append_text_plane(out, m.text);
    append_state(out, m);
    if (!append_sound(out, tones, json_out)) return false;
    append_cells(out, m.text);
    append_gloss(out, info);
    out += "}\n";
    return json_out(out);
}

// The callback never refuses a piece, so the result needs no check.
std::string snapshot_json(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info) {
    std::string json;
    write_snapshot_json(m, tones, info, [&](std::string_view piece) {
        json += piece;
        return true;
    });
    return json;
}

void write_snapshot(const machine::Machine& m, const ToneHistory& tones, const SnapshotInfo& info,
                    const std::string& dir) {
    const std::string base = dir + "/" + info.name;
    // Both are shared by the three files through fail, which prefers why. The encoder's own
    // message therefore shows only while why is clear, as it is whenever the steps before have
    // succeeded.
    std::error_code why;
    std::string encoder_error;
    auto fail = [&](const char* suffix) {
        throw Failure{"cannot write " + printable(base + suffix, 200) + ": " + (why ? why.message() : encoder_error)};
    };
    FileOut json;
    if ((why = json.open(base + ".json", FileOut::Way::part))) fail(".json");
    // A failed write leaves its reason in why, and the false it returns stops the writer.
    const bool written = write_snapshot_json(m, tones, info, [&](std::string_view piece) {
        why = json.write(piece);
        return !why;
    });
    // After a refused piece commit is not called, so why still holds the reason for the failed
    // write.
    if (!written || (why = json.commit())) fail(".json");
    // The graphics picture stores colour numbers, not colours, so its palette needs an entry for
    // each of the 16, in order, as the machine's present colours map them.
    std::vector<render::Rgb> palette;
    palette.reserve(16);
    for (int n = 0; n < 16; ++n) palette.push_back(render::graphics_colour(n, m.graphics.colours()));
    std::vector<std::uint8_t> png;
    // A function and not a stored view, because the encoders fill png later and may move its
    // storage; the view has to be made after that.
    auto bytes = [&] { return std::string_view(reinterpret_cast<const char*>(png.data()), png.size()); };
    // The encoder must run first, as bytes() reads what it made. If it fails, nothing is written
    // and why stays clear, so fail tells encoder_error.
    if (!render::encode_indexed_png(machine::GraphicsPlane::width, machine::GraphicsPlane::height, m.graphics.pixels(),
                                    palette, png, encoder_error) ||
        (why = write_whole(base + ".gfx.png", bytes())))
        fail(".gfx.png");
    render::Frame frame;
    render::compose(m, frame);
    // The same buffer serves the second picture, the composed screen, so the first one's bytes go
    // before it is filled again.
    png.clear();
    if (!render::encode_rgb_png(render::Frame::width, render::Frame::height, frame.rgb.data(), png, encoder_error) ||
        (why = write_whole(base + ".png", bytes())))
        fail(".png");
}

}  // namespace host::replay
