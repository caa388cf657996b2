/*
 * Turns strings and numbers into JSON text. Strings are walked byte by byte: ASCII is escaped
 * where needed, and anything higher must pass the UTF-8 check before it is copied unchanged.
 * Numbers go through snprintf, with non-finite ones written as null because JSON has no spelling
 * for them.
 */
#include "game/config/JsonFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sh::game {

namespace {

// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    size_t n = 0;
    unsigned minCode = 0;
    unsigned code = 0;
    // The lead byte gives the length and the first bits of the code. C0 and C1 are left out
    // because they could only start overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, minCode = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, minCode = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, minCode = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Rejects overlong forms, codes past the Unicode end and surrogates: E0 80 80 decodes to 0,
    // below 0x800, and ED A0 80 to 0xD800.
    if (code < minCode || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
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
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        char buf[8];
                        // Six characters and the terminator, so 8 bytes are enough.
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const size_t n = Utf8SequenceLength(text, i);
        if (n == 0) {
            out += "\\ufffd";
            // Moves on by a single byte, so a valid character right after a bad byte is still
            // found; each bad byte gives its own replacement.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    out += '"';
}

std::string FormatJsonFloat(float value) {
    if (!std::isfinite(value)) return "null";
    char buf[32];
    // Nine significant digits are enough for any float to read back exactly. 0.1f stops at six,
    // while 16777216 needs eight, as six give 1.67772e+07.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

std::string FormatJsonFixed(double value, int decimals) {
    if (!std::isfinite(value)) return "null";
    char buf[64];
    // With 3 decimals, -0.0004 prints as "-0.000" and loses its sign below.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    // "-0.000" and "0.000" are the same instant; keep one spelling.
    if (buf[0] == '-' && std::strtod(buf, nullptr) == 0.0) return buf + 1;
    return buf;
}

}  // namespace sh::game
