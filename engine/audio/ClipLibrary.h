#pragma once
// Named clips loaded from a folder, usually through its manifest.json:
//   {"clips": {"coin": {"file": "coin.wav"}, ...}, ...other sections ignored}
// Bad entries are logged and skipped; asking for an unknown name logs once and gives
// nullptr, which every play call treats as "play nothing".

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace sh {

class ClipLibrary {
public:
    ClipLibrary() = default;

    // Loads every clip the manifest lists, from the manifest's folder. False when the
    // manifest itself is unreadable; a bad clip only drops that clip.
    bool LoadManifest(const std::string& manifestPath);
    // `relativePath` stays inside `folder`: absolute paths and ".." are refused.
    AudioClipPtr Load(const std::string& name, const std::string& folder, const std::string& relativePath);
    void Add(AudioClipPtr clip);

    AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> Names() const;
    size_t Size() const { return clips_.size(); }

    // True for a plain relative path that cannot leave its folder.
    static bool IsSafeRelativePath(std::string_view path);

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace sh
