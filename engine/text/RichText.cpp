/*
 * Turns markup into a flat list of characters that each carry their own style. ParseRichText()
 * decodes the UTF-8, then Run() scans it, offering each '<' to TryTag(), which finds the closing
 * '>' and lets Apply() act on the body. Opening tags push onto one stack per kind and closing tags
 * pop it, so Emit() just copies the stack tops. A refused tag changes no state, and its '<'
 * becomes ordinary text.
 */
#include "engine/text/RichText.h"

#include <cstdlib>

#include "engine/text/Utf8.h"

namespace sh {

namespace {

// Longest tag we look for; a '<' with no '>' within this many characters is literal.
constexpr size_t kMaxTagLength = 256;

char32_t Lower(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// The prefix must be given in lower case, since only `s` is folded.
bool StartsWithNoCase(std::u32string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != static_cast<char32_t>(prefix[i])) return false;
    }
    return true;
}

bool EqualsNoCase(std::u32string_view s, std::string_view word) {
    return s.size() == word.size() && StartsWithNoCase(s, word);
}

// Quotes are removed just when both ends match; otherwise they stay, and the digit or '#' checks
// in the callers refuse them.
std::u32string_view Unquote(std::u32string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

bool AsciiOnly(std::u32string_view v) {
    for (char32_t c : v) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Cuts each code point down to one char, so the text must be ASCII; ParseSize() checks that first.
std::string Narrow(std::u32string_view v) {
    return std::string(v.begin(), v.end());
}

std::optional<int> ParseIndex(std::u32string_view v) {
    v = Unquote(v);
    // Six digits at most keeps n at 999999 or below, so the sum cannot overflow an int.
    if (v.empty() || v.size() > 6) return std::nullopt;
    int n = 0;
    for (char32_t c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<int>(c - '0');
    }
    return n;
}

// "24px" and "24" give 24 absolute pixels, while "150%" gives the fraction 1.5. The 10000 limit
// applies to the number as written, before the division by 100.
std::optional<RichSize> ParseSize(std::u32string_view v) {
    v = Unquote(v);
    if (v.empty() || v.size() > 16 || !AsciiOnly(v)) return std::nullopt;
    bool percent = false;
    if (v.back() == '%') {
        percent = true;
        v.remove_suffix(1);
    } else if (v.size() > 2 && EqualsNoCase(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    if (v.empty()) return std::nullopt;
    for (char32_t c : v) {
        if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
    }
    const std::string s = Narrow(v);
    char* end = nullptr;
    const float value = std::strtof(s.c_str(), &end);
    // The end check catches a second dot: "1.2.3" stops after "1.2" and is refused, as is zero.
    if (end != s.c_str() + s.size() || !(value > 0.0f) || value > 10000.0f) return std::nullopt;
    return percent ? RichSize{false, value / 100.0f} : RichSize{true, value};
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    return -1;
}

std::optional<Color> ParseColor(std::u32string_view v) {
    v = Unquote(v);
    if (v.empty() || v.front() != '#') return std::nullopt;
    v.remove_prefix(1);
    uint32_t digits[8];
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
    for (size_t i = 0; i < v.size(); ++i) {
        const int d = HexDigit(v[i]);
        if (d < 0) return std::nullopt;
        digits[i] = static_cast<uint32_t>(d);
    }
    float channel[4] = {1, 1, 1, 1};
    if (v.size() <= 4) {
        // Multiplying by 17 repeats the hex digit: F gives 255 and 8 gives 136 (0x88). Without an
        // alpha digit, channel[3] stays 1.
        for (size_t i = 0; i < v.size(); ++i) channel[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
        for (size_t i = 0; i < v.size() / 2; ++i) {
            channel[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
    }
    return Color(channel[0], channel[1], channel[2], channel[3]);
}

class Parser {
public:
    explicit Parser(std::u32string text) : text_(std::move(text)) {}

    // Moves the result out at the end, so a Parser is good for one Run().
    RichText Run() {
        size_t i = 0;
        while (i < text_.size()) {
            const char32_t c = text_[i];
            if (c == '<') {
                const size_t used = TryTag(i);
                if (used > 0) {
                    i += used;
                    continue;
                }
                // Just the '<' is emitted and the rest is scanned again, so a real tag inside it
                // still works: in "<a<size=20>" the size tag applies.
                Emit(c);
                ++i;
            } else if (c == '\\' && i + 1 < text_.size() && text_[i + 1] == 'n') {
                Emit('\n');
                i += 2;
            } else if (c == '\r') {
                Emit('\n');
                i += (i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
            } else if (c == '\t') {
                Emit(' ');
                ++i;
            } else if (c < 0x20 && c != '\n') {
                ++i;  // other control characters have no glyph and no meaning here
            } else {
                Emit(c);
                ++i;
            }
        }
        return std::move(out_);
    }

private:
    void Emit(char32_t cp, int sprite = -1) {
        RichChar rc;
        rc.cp = cp;
        rc.sprite = sprite;
        // The innermost open tag wins and percentages do not multiply: 50% inside 50% is still
        // half the label's size.
        if (!sizes_.empty()) rc.size = sizes_.back();
        if (!colors_.empty()) rc.color = colors_.back();
        if (!links_.empty()) rc.link = links_.back();
        out_.chars.push_back(rc);
    }

    // Returns the number of characters the tag at `start` consumed, or 0 when it is not a tag we know.
    size_t TryTag(size_t start) {
        size_t end = start + 1;
        while (end < text_.size() && end - start <= kMaxTagLength && text_[end] != '>' && text_[end] != '<')
            ++end;
        if (end >= text_.size() || text_[end] != '>') return 0;
        const std::u32string_view body(text_.data() + start + 1, end - start - 1);
        // For "<size=20>" at 0, end is 8 and 9 characters are consumed, both brackets included.
        return Apply(body) ? end - start + 1 : 0;
    }

    bool Apply(std::u32string_view body) {
        if (EqualsNoCase(body, "/size")) return Pop(sizes_);
        if (EqualsNoCase(body, "/color")) return Pop(colors_);
        if (EqualsNoCase(body, "/link")) return Pop(links_);
        if (StartsWithNoCase(body, "sprite=")) {
            const auto index = ParseIndex(body.substr(7));
            if (!index) return false;
            Emit(kSpriteChar, *index);
            return true;
        }
        if (StartsWithNoCase(body, "size=")) {
            const auto size = ParseSize(body.substr(5));
            if (!size) return false;
            sizes_.push_back(*size);
            return true;
        }
        if (StartsWithNoCase(body, "color=")) {
            const auto color = ParseColor(body.substr(6));
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (StartsWithNoCase(body, "link=")) {
            std::u32string_view id = body.substr(5);
            if (!id.empty() && (id.front() == '"' || id.front() == '\'')) {
                // Quotes are optional, but an opening one needs its match or the tag stays as
                // text.
                if (id.size() < 2 || id.back() != id.front()) return false;
                id = id.substr(1, id.size() - 2);
            }
            // Taken before the id is added, the size is the index that id will get. A repeated id
            // gets an entry of its own.
            links_.push_back(static_cast<int>(out_.links.size()));
            out_.links.push_back(EncodeUtf8(id));
            return true;
        }
        return false;
    }

    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    std::u32string text_;
    RichText out_;
    std::vector<RichSize> sizes_;
    std::vector<Color> colors_;
    std::vector<int> links_;
};

}  // namespace

RichText ParseRichText(std::string_view utf8) {
    bool bad = false;
    std::u32string decoded = DecodeUtf8(utf8, &bad);
    RichText result = Parser(std::move(decoded)).Run();
    result.invalidUtf8 = bad;
    return result;
}

}  // namespace sh
