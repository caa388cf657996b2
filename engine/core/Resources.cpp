/*
 * Finds, loads and caches text assets by paths relative to a root folder. A path is vetted first,
 * then matched to a file, read whole and stored in the cache under the path as requested. The
 * cache and its callers share ownership, so dropping an entry never invalidates an asset somebody
 * still holds.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace sh {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    std::string root = std::string(SINKHOLE_SOURCE_DIR) + "/content";
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> cache;
};
ResourceState& State() {
    static ResourceState s;
    return s;
}

// Compares whole path segments, so "Levels/../x" is refused while "Levels/a..b" passes.
bool Acceptable(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

// "Level_10" sorts after "Level_2".
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            // Eighteen digits always fit in 64 bits, so a very long run cannot make stoull throw.
            unsigned long long na = std::stoull(a.substr(i, std::min<size_t>(i2 - i, 18)));
            unsigned long long nb = std::stoull(b.substr(j, std::min<size_t>(j2 - j, 18)));
            if (na != nb) return na < nb;
            // Equal values step past both runs whatever their length, so "Level_02a" and
            // "Level_2b" are decided by the letters.
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name ran out first; the one with less left over sorts earlier, as "Level" before
    // "Level_2".
    return a.size() - i < b.size() - j;
}
}  // namespace

void Resources::SetRoot(std::string root) {
    State().root = std::move(root);
    // Cached entries are keyed by relative path and would otherwise keep answering with text from
    // the old root.
    State().cache.clear();
}

const std::string& Resources::Root() { return State().root; }

std::string Resources::Resolve(std::string_view path) {
    if (!Acceptable(path)) return {};
    fs::path base = fs::path(State().root) / std::string(path);
    std::error_code ec;
    // The exact name wins over the one with ".json" added. The error_code overload reports trouble
    // as false instead of throwing.
    if (fs::is_regular_file(base, ec)) return base.string();
    fs::path withJson = base;
    withJson += ".json";
    if (fs::is_regular_file(withJson, ec)) return withJson.string();
    return {};
}

std::shared_ptr<const TextAsset> Resources::Load(std::string_view path) {
    auto& cache = State().cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Resolve returns empty for refused and for missing paths alike; checking here lets only the
    // refused ones log a warning.
    if (!Acceptable(path)) {
        Log::Warning("Resources: refused resource path \"", path, "\"");
        return nullptr;
    }
    std::string file = Resolve(path);
    // Absence is not cached, so a file that appears later is found by the next call.
    if (file.empty()) return nullptr;
    std::string text, why;
    if (!ReadRegularFile(file, text, &why)) {
        Log::Warning("Resources: cannot read ", file, ": ", why);
        return nullptr;
    }
    auto asset = std::make_shared<TextAsset>(TextAsset{std::string(path), std::move(text)});
    // "Levels/Level_3" and "Levels/Level_3.json" can name the same file yet get separate entries.
    cache.emplace(std::string(path), asset);
    return asset;
}

bool Resources::Exists(std::string_view path) { return !Resolve(path).empty(); }

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> out;
    if (!Acceptable(folder)) return out;
    fs::path dir = fs::path(State().root) / std::string(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        fs::path p = e.path();
        // Only ".json" is dropped, because Resolve can add it back; other extensions must stay for
        // the result to load.
        std::string stem = p.extension() == ".json" ? p.stem().string() : p.filename().string();
        out.push_back(std::string(folder) + "/" + stem);
    }
    std::sort(out.begin(), out.end(), NaturalLess);
    return out;
}

void Resources::Unload(std::string_view path) {
    auto& cache = State().cache;
    if (auto it = cache.find(path); it != cache.end()) cache.erase(it);
}

int Resources::UnloadUnusedAssets() {
    auto& cache = State().cache;
    int n = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means the cache is the sole owner.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t Resources::CachedCount() { return State().cache.size(); }

}  // namespace sh
