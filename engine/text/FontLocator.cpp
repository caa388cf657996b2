#include "engine/text/FontLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace sh {

FontLocator::FontLocator(std::vector<std::string> roots) : roots_(std::move(roots)) {}

void FontLocator::Index() const {
    if (indexed_) return;
    indexed_ = true;
    namespace fs = std::filesystem;
    for (const std::string& root : roots_) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            Log::Warning("Text: font folder '", root, "' does not exist");
            continue;
        }
        // Sorted so that, when two folders hold the same name, the choice does not depend on the
        // file system's listing order.
        std::vector<fs::path> files;
        for (auto it =
                 fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec)) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) byName_.try_emplace(p.filename().string(), p.string());
    }
}

std::optional<std::string> FontLocator::Find(std::string_view fileName) const {
    Index();
    const auto it = byName_.find(std::string(fileName));
    if (it == byName_.end()) return std::nullopt;
    return it->second;
}

namespace {
struct Wanted {
    const char* label;
    std::vector<const char*> files;  // first found wins
    int faceIndex = 0;
};
}  // namespace

std::vector<FontSource> UiFontSources(const FontLocator& locator) {
    // Order matters: a character takes the first face that has it, so the script faces come
    // before the broad catch-all and the CJK face (whose Latin would otherwise look foreign).
    const std::vector<Wanted> wanted = {
        {"primary", {"NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf", "NotoSans-Regular.ttf", "DejaVuSans.ttf"}},
        {"Armenian", {"NotoSansArmenian-Bold.ttf", "NotoSansArmenian-Regular.ttf"}},
        {"Hebrew", {"NotoSansHebrew-Bold.ttf", "NotoSansHebrew-Regular.ttf"}},
        {"Arabic", {"NotoSansArabic-Bold.ttf", "NotoSansArabic-Regular.ttf"}},
        {"Devanagari", {"NotoSansDevanagari-Bold.ttf", "NotoSansDevanagari-Regular.ttf"}},
        {"Bengali", {"NotoSansBengali-Bold.ttf", "NotoSansBengali-Regular.ttf"}},
        // Face 0 of the collection is the Japanese one; the shaper's language picks the Korean
        // and Chinese forms from it.
        {"CJK", {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}, 0},
        {"symbols", {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}},
    };
    std::vector<FontSource> out;
    for (const Wanted& w : wanted) {
        std::optional<std::string> path;
        for (const char* file : w.files) {
            path = locator.Find(file);
            if (path) break;
        }
        if (!path) {
            std::string names;
            for (const char* file : w.files) names += (names.empty() ? "" : ", ") + std::string(file);
            Log::Warning("Text: no font for ", w.label, " (looked for ", names,
                         "); its characters fall back");
            continue;
        }
        const bool duplicate = std::any_of(out.begin(), out.end(), [&](const FontSource& s) {
            return s.path == *path && s.faceIndex == w.faceIndex;
        });
        if (!duplicate) out.push_back({*path, w.faceIndex, w.label});
    }
    return out;
}

}  // namespace sh
