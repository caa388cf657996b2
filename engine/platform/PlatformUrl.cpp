// Web addresses: which ones are opened, and starting the desktop's browser for them.

#include <sys/wait.h>
#include <unistd.h>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace sh {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool Platform::IsOpenableUrl(std::string_view url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url.size() > 2048) return false;  // a host is required
    // Blanks and control characters never belong in an address.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

#if !defined(__EMSCRIPTEN__)  // the browser build opens a tab instead (web/WebPlatform.cpp)
// The opener gets the address as its one argument; no shell ever sees it. The intermediate
// child exits at once so the opener is not left as our zombie.
void LaunchBrowser(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) {
        Log::Warning("Platform: cannot start the browser");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}
#endif

}  // namespace sh
