#pragma once
// Content assets by resource path. "Levels/Level_3" names content/Levels/Level_3.json
// (or a file with that exact name). Loaded assets are cached until unloaded; a missing
// asset is reported as absent (null), never as a crash.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

struct TextAsset {
    std::string path;  // resource path it was loaded by
    std::string text;
};

class Resources {
public:
    // Folder holding the content tree; defaults to the source tree's content/.
    static void SetRoot(std::string root);
    static const std::string& Root();

    static std::shared_ptr<const TextAsset> Load(std::string_view path);
    static bool Exists(std::string_view path);
    // Resource paths of the assets directly inside `folder`, sorted by natural order
    // ("Level_2" before "Level_10").
    static std::vector<std::string> List(std::string_view folder);
    static void Unload(std::string_view path);
    // Drops cached assets nobody holds any more; returns how many.
    static int UnloadUnusedAssets();
    static size_t CachedCount();
    // File-system path for a resource path, or empty when the path is not acceptable
    // (absolute, or stepping out of the content tree).
    static std::string Resolve(std::string_view path);
};

}  // namespace sh
