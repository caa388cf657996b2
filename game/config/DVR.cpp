/*
 * Generates one getter per entry of the remote variable list, with the entry's type choosing both
 * the return type and the service call. Each read looks the service up again, so a swapped
 * instance takes effect at the next read.
 */
#include "game/config/DVR.h"

#include "game/config/AdsAnalyticsService.h"

namespace sh::game {

#define SH_DVR_READ_BOOL(KEY, DEFAULT) AdsAnalyticsService::Instance().GetRemoteBool(KEY, DEFAULT)
#define SH_DVR_READ_INT(KEY, DEFAULT) AdsAnalyticsService::Instance().GetRemoteInt(KEY, DEFAULT)
// Read as a double; ABTest narrows it to float when loading.
#define SH_DVR_READ_FLOAT(KEY, DEFAULT) AdsAnalyticsService::Instance().GetRemoteDouble(KEY, DEFAULT)
#define SH_DVR_READ_TEXT(KEY, DEFAULT) AdsAnalyticsService::Instance().GetRemoteText(KEY, DEFAULT)

#define SH_DVR_DEFINE(TYPE, NAME, FIELD, DEFAULT)                  \
    SH_RV_VALUE_TYPE_##TYPE DVR::NAME() {                          \
        return SH_DVR_READ_##TYPE(SH_RV_KEY(TYPE, NAME), DEFAULT); \
    }
SH_REMOTE_VARIABLES(SH_DVR_DEFINE)
#undef SH_DVR_DEFINE

std::string DVR::LEVELWISE_REWARDS() {
    return SH_DVR_READ_TEXT("S_LEVELWISE_REWARDS", kLevelwiseRewardsDefault);
}

}  // namespace sh::game
