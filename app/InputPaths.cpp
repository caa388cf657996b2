/*
 * Tries each input named on the command line and stops at the first one that cannot be used.
 */
#include "app/InputPaths.h"

#include <filesystem>
#include <system_error>

#include "engine/core/FileRead.h"

namespace sh::app {

bool ReadInputFile(const std::string& path, std::string& out, std::string& why) {
    return ReadRegularFile(path, out, &why);
}

std::optional<std::string> CheckInputPaths(const Options& options) {
    if (!options.contentDir.empty()) {
        std::error_code ec;
        // The error_code overloads turn a failed lookup into false instead of an exception.
        if (!std::filesystem::is_directory(options.contentDir, ec))
            return "--content " + options.contentDir + ": " +
                   (std::filesystem::exists(options.contentDir, ec) ? "that is not a folder" : "no such folder");
    }
    const std::pair<const char*, const std::string*> files[] = {{"the script", &options.script},
                                                                {"the service config", &options.serviceConfig}};
    for (const auto& [what, path] : files) {
        if (path->empty()) continue;
        std::string text, why;
        // The whole file is read and the text dropped, because a real read also finds problems
        // that a test for existence would miss.
        if (!ReadInputFile(*path, text, why)) return std::string("cannot read ") + what + " " + *path + ": " + why;
    }
    return std::nullopt;
}

}  // namespace sh::app
