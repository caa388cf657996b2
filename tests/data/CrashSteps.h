#pragma once
// What the crash writer saves at each step, and how the test checks it came through.

#include <string>

#include "engine/data/SaveFile.h"

namespace sh::testing {

inline constexpr const char* kCounterKey = "counter";

inline std::string StepKey(long long n) {
    return "step-" + std::to_string(n);
}
inline std::string StepRecord(long long n) {
    return "{\"step\":" + std::to_string(n) + ",\"name\":\"record " + std::to_string(n) + "\",\"pad\":\"" +
           std::string(static_cast<size_t>(n % 300), 'p') + "\"}";
}

// Each step writes one key with a type that cycles through the kinds of value.
inline bool WriteStep(SaveFile& save, long long n) {
    const std::string key = StepKey(n);
    switch (n % 4) {
        case 0:
            return save.SetInt(key, static_cast<int32_t>(n));
        case 1:
            return save.SetText(key, StepRecord(n));
        case 2:
            return save.SetDouble(key, static_cast<double>(n) + 0.25);
        default:
            return save.SetIntList(key, {static_cast<int32_t>(n), -static_cast<int32_t>(n)});
    }
}

inline bool StepIsThere(const SaveFile& save, long long n) {
    const std::string key = StepKey(n);
    switch (n % 4) {
        case 0:
            return save.GetInt(key, -1) == static_cast<int32_t>(n);
        case 1:
            return save.GetText(key, "") == StepRecord(n);
        case 2:
            return save.GetDouble(key, -1) == static_cast<double>(n) + 0.25;
        default:
            return save.GetIntList(key, {}) ==
                   std::vector<int32_t>{static_cast<int32_t>(n), -static_cast<int32_t>(n)};
    }
}

}  // namespace sh::testing
