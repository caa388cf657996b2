/*
 * Converts between UTF-8 bytes and code points. The decoder takes a lead byte, gathers the
 * continuation bytes it calls for and then validates the finished value; the encoder picks the
 * byte count from the size of the value. Both put kReplacementChar in place of what they cannot
 * represent, so a malformed string does not come back byte for byte after a round trip.
 */
#include "engine/text/Utf8.h"

namespace sh {

std::u32string DecodeUtf8(std::string_view text, bool* hadErrors) {
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound and the loop
    // does not reallocate.
    out.reserve(text.size());
    bool bad = false;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // Smallest value that needs this many bytes; anything lower is an overlong form. C0 80
        // gives 0, below 0x80, and is rejected.
        char32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementChar);
            bad = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Stops at the first byte that is not a continuation and leaves it to be read as a lead:
        // E2 82 41 gives one replacement, then 'A'.
        for (; j < n && j <= i + extra; ++j) {
            if ((s[j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        if (j != i + 1 + extra || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // Skip the lead byte and whatever continuation bytes belonged to it.
            out.push_back(kReplacementChar);
            bad = true;
            i = j;
            continue;
        }
        out.push_back(cp);
        i = j;
    }
    if (hadErrors) *hadErrors = bad;
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace sh
