#pragma once
// Finds font files by file name under the system font folders, and names the interface's
// font chain: the primary face first, then one face per script our languages need.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sh {

struct FontSource {
    std::string path;
    int faceIndex = 0;
    std::string label;  // what the face is for, for log lines ("Hebrew", "primary")
};

class FontLocator {
public:
    explicit FontLocator(std::vector<std::string> roots = {"/usr/share/fonts"});
    // The full path of the first file with this exact name under the roots.
    std::optional<std::string> Find(std::string_view fileName) const;

private:
    void Index() const;
    std::vector<std::string> roots_;
    mutable bool indexed_ = false;
    mutable std::unordered_map<std::string, std::string> byName_;
};

// The bold rounded interface face and its fallbacks for Latin, Cyrillic, Greek, Armenian, Hebrew,
// Arabic, Devanagari, Bengali, Japanese, Korean and Chinese. A missing file is logged and skipped.
std::vector<FontSource> UiFontSources(const FontLocator& locator);

}  // namespace sh
