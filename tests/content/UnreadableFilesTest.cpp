// Content files that are not what they should be: a directory, a pipe or a truncated file
// where a sound, a manifest, a picture or a config belongs. Each read gives a log line and
// nothing (the caller's built-in fallback), never an exception or a read that waits forever.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"
#include "service/LocalServiceConfig.h"
#include "tests/data/TempDir.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

std::vector<char> Head(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data(bytes);
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<size_t>(in.gcount()));
    return data;
}

TEST(UnreadableFiles, DirectoriesPipesAndTruncatedFilesAreReportedNotFatal) {
    testing::TempDir dir;
    const std::string content = std::string(SINKHOLE_SOURCE_DIR) + "/content";
    struct Reader {
        const char* name;
        std::string sample;  // a good file of this kind, cut short for the truncated case
        std::function<bool(const std::string& path)> read;  // true when it gave something
    };
    const Reader readers[] = {
        {"sound", content + "/audio/coin.wav", [](const std::string& p) { return LoadClipHeader(p, "coin") != nullptr; }},
        {"manifest", content + "/audio/manifest.json",
         [](const std::string& p) { return ClipLibrary().LoadManifest(p); }},
        {"picture", content + "/ui/icons.png",
         [](const std::string& p) {
             int w = 0, h = 0;
             std::vector<uint8_t> rgba;
             return ReadPng(p, w, h, rgba);
         }},
        {"service config", "",
         [](const std::string& p) {
             service::LoadLocalServiceConfig(p);  // the defaults either way
             return false;
         }},
    };
    for (const Reader& r : readers) {
        const std::string base = dir.File(std::string(r.name) + "-");
        std::vector<std::pair<const char*, std::string>> hazards;
        fs::create_directory(base + "dir");
        hazards.emplace_back("a directory", base + "dir");
        ASSERT_EQ(::mkfifo((base + "pipe").c_str(), 0600), 0);
        hazards.emplace_back("a pipe", base + "pipe");
        if (!r.sample.empty()) {
            const std::vector<char> head = Head(r.sample, 40);
            ASSERT_EQ(head.size(), 40u) << r.sample;
            std::ofstream(base + "cut", std::ios::binary).write(head.data(), 40);
            hazards.emplace_back("a truncated file", base + "cut");
        }
        for (const auto& [what, path] : hazards) {
            LogCapture log;
            bool gave = true;
            EXPECT_NO_THROW(gave = r.read(path)) << r.name << " from " << what;
            EXPECT_FALSE(gave) << r.name << " from " << what;
            EXPECT_TRUE(log.Contains(path)) << r.name << " from " << what << ": no log line names the file";
        }
    }
}

uint32_t Crc32(const uint8_t* data, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A picture whose header claims 100000 x 100000 pixels is refused before any pixel memory is
// set aside (the claimed size wraps 32 bits into a 1.35 GB allocation otherwise).
TEST(UnreadableFiles, APictureClaimingAHugeSizeIsRefusedBeforeAllocating) {
    testing::TempDir dir;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto be32 = [&png](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<uint8_t>(v >> s));
    };
    be32(13);
    const size_t typeAt = png.size();
    for (char c : std::string("IHDR")) png.push_back(static_cast<uint8_t>(c));
    be32(100000);
    be32(100000);
    for (uint8_t b : {8, 6, 0, 0, 0}) png.push_back(b);  // 8-bit RGBA
    be32(Crc32(png.data() + typeAt, png.size() - typeAt));
    for (const char* chunk : {"IDAT", "IEND"}) {  // empty, the header is all that is read
        be32(0);
        const size_t at = png.size();
        for (const char* c = chunk; *c; ++c) png.push_back(static_cast<uint8_t>(*c));
        be32(Crc32(png.data() + at, 4));
    }
    const std::string path = dir.File("huge.png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    LogCapture log;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(ReadPng(path, w, h, rgba));
    EXPECT_EQ(rgba.capacity(), 0u) << "nothing may be allocated for the claimed pixels";
    EXPECT_TRUE(log.Contains("claims 100000x100000")) << log.Text();
}

}  // namespace
}  // namespace sh
