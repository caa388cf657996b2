/*
 * Keeps clips by name and fills the map from a JSON manifest. LoadManifest resolves each entry
 * against the manifest's own folder and passes it to Load, which checks the path before any file
 * is opened and reads just the header. Get serves lookups and remembers the names it has already
 * reported as missing.
 */
#include "engine/audio/ClipLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipDecoder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh {

bool ClipLibrary::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    // Backslashes and colons are refused on every platform, which rules out Windows separators and
    // drive prefixes.
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Running up to and including path.size() gives a trailing slash its empty last part, so
    // "sfx/" is refused like "sfx//coin.wav", while "sfx/coin.wav" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

AudioClipPtr ClipLibrary::Load(const std::string& name, const std::string& folder,
                               const std::string& relativePath) {
    if (!IsSafeRelativePath(relativePath)) {
        Log::Error("audio: clip '", name, "' has an unsafe path '", relativePath, "'; skipped");
        return nullptr;
    }
    const std::string path = folder.empty() ? relativePath : folder + "/" + relativePath;
    // Only the header now: the samples are read when the clip is first played on a device.
    AudioClipPtr clip = LoadClipHeader(path, name);
    // A successful load replaces an earlier clip of that name; a failed one leaves it in place.
    if (clip) clips_[name] = clip;
    return clip;
}

void ClipLibrary::Add(AudioClipPtr clip) {
    if (clip) clips_[clip->name] = std::move(clip);
}

bool ClipLibrary::LoadManifest(const std::string& manifestPath) {
    std::string text, why;
    if (!ReadRegularFile(manifestPath, text, &why)) {
        Log::Error("audio: cannot open manifest ", manifestPath, ": ", why);
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("audio: manifest ", manifestPath, " is not valid JSON");
        return false;
    }
    const auto clips = doc.find("clips");
    if (clips == doc.end() || !clips->is_object()) {
        Log::Error("audio: manifest ", manifestPath, " has no \"clips\" object");
        return false;
    }
    const size_t slash = manifestPath.find_last_of('/');
    // "audio/manifest.json" gives the folder "audio"; a bare file name gives ".", the working
    // directory.
    const std::string folder = slash == std::string::npos ? std::string(".") : manifestPath.substr(0, slash);
    for (const auto& [name, entry] : clips->items()) {
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        if (!entry.is_object() || file == entry.end() || !file->is_string()) {
            Log::Warning("audio: manifest entry '", name, "' has no \"file\"; skipped");
            continue;
        }
        // The result is ignored on purpose: Load does its own logging, and one bad clip must not
        // stop the rest.
        Load(name, folder, file->get<std::string>());
    }
    return true;
}

AudioClipPtr ClipLibrary::Get(std::string_view name) const {
    const auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    // insert reports true just the first time a name is added, which limits the warning to one per
    // name.
    if (reportedMissing_.insert(std::string(name)).second) Log::Warning("audio: no clip named '", name, "'");
    return nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& entry : clips_) names.push_back(entry.first);
    return names;
}

}  // namespace sh
