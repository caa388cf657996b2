/*
 * Fills the settings fields from the remote variables and gives the game one place to read them.
 * Awake claims the single instance and then loads, and each value passes through DVR to whichever
 * service is installed at that moment. A service installed later changes nothing here until Load
 * runs again.
 */
#include "game/config/ABTest.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/config/DVR.h"

namespace sh::game {

namespace {

// A served double beyond float range would become infinity in the field.
float NarrowToFloat(double value, double fallback, const char* key) {
    // Checked before the cast, since converting an out-of-range double to float is undefined; 1e39
    // is over the limit of about 3.4e38 and gives the default.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        Log::Warning("ABTest: ", key, " = ", value, " does not fit a float; using the default ", fallback);
        return static_cast<float>(fallback);
    }
    return static_cast<float>(value);
}

}  // namespace

std::string StripBackslashes(std::string text) {
    std::erase(text, '\\');
    return text;
}

void ABTestValues::Load() {
#define SH_ABTEST_LOAD_BOOL(NAME, DEFAULT) DVR::NAME()
#define SH_ABTEST_LOAD_INT(NAME, DEFAULT) DVR::NAME()
#define SH_ABTEST_LOAD_FLOAT(NAME, DEFAULT) NarrowToFloat(DVR::NAME(), DEFAULT, SH_RV_KEY(FLOAT, NAME))
#define SH_ABTEST_LOAD_TEXT(NAME, DEFAULT) DVR::NAME()
// The TYPE word is pasted into the macro name to pick the loader, so a new type in the list needs
// its own SH_ABTEST_LOAD_ macro.
#define SH_ABTEST_LOAD(TYPE, NAME, FIELD, DEFAULT) FIELD = SH_ABTEST_LOAD_##TYPE(NAME, DEFAULT);
    SH_REMOTE_VARIABLES(SH_ABTEST_LOAD)
#undef SH_ABTEST_LOAD
#undef SH_ABTEST_LOAD_BOOL
#undef SH_ABTEST_LOAD_INT
#undef SH_ABTEST_LOAD_FLOAT
#undef SH_ABTEST_LOAD_TEXT

    // The saga map texts may arrive with escaped quotes; the reward list is kept as served.
    saga_map_island_colors = StripBackslashes(std::move(saga_map_island_colors));
    saga_map_water_colors = StripBackslashes(std::move(saga_map_water_colors));
    saga_map_section_data = StripBackslashes(std::move(saga_map_section_data));
    saga_map_default_section_data = StripBackslashes(std::move(saga_map_default_section_data));
}

ABTest* ABTest::instance = nullptr;

const ABTestValues& ABTest::Current() {
    // This copy is never loaded, so it keeps the compiled defaults. A reference taken before Awake
    // stays on it, so call Current again afterwards.
    static const ABTestValues defaults;
    return instance ? static_cast<const ABTestValues&>(*instance) : defaults;
}

void ABTest::Awake() {
    // A copy that loses the claim must return before loading.
    if (!ClaimPersistentInstance(instance, this)) return;
    Load();
}

void ABTest::OnDestroy() {
    ReleaseInstance(instance, this);
}

}  // namespace sh::game
