#pragma once
// Numbers as the interface writes them.

#include <cstdio>
#include <string>

namespace sh::game {

struct NumberText {
    // The shortest plain text: 5 -> "5", 2.5 -> "2.5".
    static std::string Plain(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
        return buf;
    }
    // One decimal always: 5 -> "5.0".
    static std::string Fixed1(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        return buf;
    }
};

}  // namespace sh::game
