/*
 * Chooses who answers service calls: the installed object, or one shared offline object while the
 * pointer is null. Both are function-local statics, created on first use, so calls during static
 * initialization work too.
 */
#include "game/config/AdsAnalyticsService.h"

#include "game/config/OfflineAdsAnalyticsService.h"

namespace sh::game {

namespace {

OfflineAdsAnalyticsService& Offline() {
    static OfflineAdsAnalyticsService offline;
    return offline;
}

// Returns a reference to the pointer so that SetInstance can assign through it.
AdsAnalyticsService*& Installed() {
    static AdsAnalyticsService* installed = nullptr;
    return installed;
}

}  // namespace

AdsAnalyticsService& AdsAnalyticsService::Instance() {
    AdsAnalyticsService* s = Installed();
    return s ? *s : Offline();
}

AdsAnalyticsService* AdsAnalyticsService::SetInstance(AdsAnalyticsService* service) {
    AdsAnalyticsService* previous = Installed();
    Installed() = service;
    return previous;
}

}  // namespace sh::game
