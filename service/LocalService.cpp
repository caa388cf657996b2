/*
 * Simulates readiness, ads, remote variables and a store on a clock that starts at zero when the
 * object is built. A journaled call is written at once, then passed to the ad simulator or the
 * store where one is concerned; those two post to the same event queue as this class. Pump moves
 * time forward, delivers what is queued and flushes the journal, in that order, so readiness
 * reached in a frame is announced in that frame. Analytics calls end at the journal.
 */
#include "service/LocalService.h"

#include <type_traits>

#include "engine/core/Log.h"

namespace sh::service {

using game::AdKind;

namespace {

std::string EntitlementPath(const std::string& dataDirectory) {
    // An empty result selects the store's memory-only mode. Otherwise "saves" and "saves/" both
    // give "saves/service_entitlements.json".
    if (dataDirectory.empty()) return {};
    std::string path = dataDirectory;
    if (path.back() != '/') path += '/';
    return path + EntitlementStore::kFileName;
}

std::string_view JournalKind(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::HighValueRewarded ? "rewarded" : "interstitial";
}

template <typename T>
std::string_view TypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, int32_t>) return "int";
    if constexpr (std::is_same_v<T, double>) return "number";
    return "string";
}

std::string_view TypeName(const RemoteValue& v) {
    // Indexed by the variant's active alternative, so the names must keep the order of the types
    // in RemoteValue.
    static constexpr std::string_view kNames[] = {"bool", "int", "number", "string"};
    return kNames[v.index()];
}

}  // namespace

// Members are built in declaration order. The simulator and the store receive config_, queue_ and
// entitlements_ by reference, and startReal_ reads clocks_, so those must stay declared ahead of
// their users.
LocalService::LocalService(LocalServiceConfig config, LocalServiceOptions options)
    : config_(std::move(config)),
      clocks_(options.clocks.Completed()),
      startReal_(clocks_.realTime()),
      entitlements_(EntitlementPath(options.dataDirectory)),
      ads_(config_, *this, queue_),
      store_(config_, entitlements_, *this, queue_) {
    // Clocks and token are set before the file opens, so even the first line has the right times
    // and masking.
    journal_.SetClocks(clocks_);
    journal_.SetSecret(config_.token);
    if (!options.journalPath.empty()) journal_.Open(options.journalPath);
    // Delays of 0 mean ready before the first frame.
    Advance();
}

LocalService::~LocalService() {
    // Writes out calls made since the last Pump. Events still queued are neither delivered nor
    // journaled.
    journal_.Flush();
}

bool LocalService::OpenJournal(const std::string& path) {
    // Sequence numbers start again at 1, but the clocks, the token and the service's elapsed time
    // carry on.
    return journal_.Open(path);
}

double LocalService::Now() const {
    // If the real clock read 250 at construction and reads 253.5 now, this gives 3.5, the figure
    // compared with the configured delays.
    return clocks_.realTime() - startReal_;
}

void LocalService::Advance() {
    const double now = Now();
    // A delay with no value means the service never becomes ready. The flag lets the event be
    // posted once only.
    if (!initialized_ && config_.serviceReadyAfter && now >= *config_.serviceReadyAfter) {
        // The flag changes now but the event waits for Pump, so IsInitialized() can be true before
        // listeners hear of it. With a delay of 0, listeners attached after construction still get
        // the event.
        initialized_ = true;
        queue_.Post(JournalRecord("event", "service", "initialized"), [this] { OnInitialized.Emit(); });
    }
    if (!remoteConfigReady_ && config_.remoteConfigReadyAfter && now >= *config_.remoteConfigReadyAfter) {
        remoteConfigReady_ = true;
        queue_.Post(JournalRecord("event", "service", "remote_config_ready")
                        .Int("served", config_.remoteVariables.size()),
                    [this] { OnRemoteConfigReady.Emit(); });
    }
    // Runs after the readiness checks, so the simulator sees a service that became ready in this
    // same step, and the events it posts here queue behind the readiness events.
    ads_.Advance(now, initialized_);
    store_.Advance(now, UtcNow());
}

void LocalService::Pump() {
    Advance();
    queue_.DeliverPending(journal_);
    // Flushing each frame limits what a crash can lose from the stream buffer to the lines written
    // since the last Pump.
    journal_.Flush();
}

std::optional<OpenAdState> LocalService::OpenAd() const {
    return ads_.OpenAd(Now());
}

void LocalService::FinishAd() {
    // The ad is looked up before it is ended, because its kind names the journal area; with no ad
    // open, no line is written.
    if (auto open = ads_.OpenAd(Now()))
        Call(JournalRecord("call", JournalKind(open->kind), "test_ad_finish"));
    ads_.Finish(Now());
}

void LocalService::CloseAd() {
    if (auto open = ads_.OpenAd(Now())) Call(JournalRecord("call", JournalKind(open->kind), "test_ad_close"));
    ads_.Close(Now());
}

// Analytics.

void LocalService::DesignEvent(std::string_view name, float value) {
    Call(JournalRecord("call", "design", "design_event").Text("name", name).Float("value", value));
}

void LocalService::ResourceEvent(game::ResourceFlow flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    Call(JournalRecord("call", "resource", "resource_event")
             .Text("flow", game::ToString(flow))
             .Text("currency", currency)
             .Float("amount", amount)
             .Text("item_type", itemType)
             .Text("item_id", itemId));
}

void LocalService::LevelStarted(int visualLevelNumber) {
    Call(JournalRecord("call", "progression", "level_started").Int("level", visualLevelNumber));
}

void LocalService::LevelCompleted() {
    Call(JournalRecord("call", "progression", "level_completed"));
}

void LocalService::LevelFailed() {
    Call(JournalRecord("call", "progression", "level_failed"));
}

void LocalService::RewardedAdSuggested(std::string_view placement, game::PlacementType type) {
    Call(JournalRecord("call", "rv_suggested", "rewarded_ad_suggested")
             .Text("placement", placement)
             .Text("placement_type", type == game::PlacementType::Default ? "Default" : "Other"));
}

void LocalService::AttributionEvent(std::string_view name) {
    Call(JournalRecord("call", "attribution", "attribution_event").Text("name", name));
}

void LocalService::ReportPackageUsage(std::string_view packageId, game::PackageUsage usage, bool value) {
    Call(JournalRecord("call", "package_usage", game::ToString(usage))
             .Text("package", packageId)
             .Bool("value", value));
}

// Ads.

void LocalService::ShowRewardedAd(std::string_view placement) {
    // Journaled before the simulator is asked, so the request is on record whether or not an ad is
    // available.
    Call(JournalRecord("call", "rewarded", "show").Text("placement", placement).Bool("high_value", false));
    ads_.Show(AdKind::Rewarded, placement, Now());
}

void LocalService::ShowHighValueRewardedAd(std::string_view placement) {
    Call(JournalRecord("call", "rewarded", "show").Text("placement", placement).Bool("high_value", true));
    ads_.Show(AdKind::HighValueRewarded, placement, Now());
}

void LocalService::PreloadHighValueRewardedAd() {
    Call(JournalRecord("call", "rewarded", "preload").Bool("high_value", true));
    ads_.Preload(AdKind::HighValueRewarded, Now());
}

void LocalService::ShowInterstitial(std::string_view placement) {
    Call(
        JournalRecord("call", "interstitial", "show").Text("placement", placement).Bool("high_value", false));
    ads_.Show(AdKind::Interstitial, placement, Now());
}

void LocalService::ShowHighValueInterstitial(std::string_view placement) {
    Call(JournalRecord("call", "interstitial", "show").Text("placement", placement).Bool("high_value", true));
    ads_.Show(AdKind::HighValueInterstitial, placement, Now());
}

void LocalService::PreloadHighValueInterstitial() {
    Call(JournalRecord("call", "interstitial", "preload").Bool("high_value", true));
    ads_.Preload(AdKind::HighValueInterstitial, Now());
}

void LocalService::LoadBanner(game::BannerSize, game::BannerPosition) {
    Call(JournalRecord("call", "banner", "load").Text("size", "standard").Text("position", "bottom"));
    ads_.LoadBanner();
}

void LocalService::ShowBanner() {
    Call(JournalRecord("call", "banner", "show"));
    ads_.ShowBanner();
}

void LocalService::HideBanner() {
    Call(JournalRecord("call", "banner", "hide"));
    ads_.HideBanner();
}

// Remote variables: served once the remote configuration is ready, else the game's default.

template <typename T>
std::optional<T> LocalService::Served(std::string_view key) const {
    if (!remoteConfigReady_) return std::nullopt;
    auto it = config_.remoteVariables.find(key);
    if (it == config_.remoteVariables.end()) return std::nullopt;
    // The type must match exactly: a variable held as the int 3 and read as a double is not
    // converted, but logs a warning and yields the default.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    Log::Warning("Service: remote variable \"", key, "\" is served as ", TypeName(it->second),
                 " but read as ", TypeName<T>(), "; the default is used");
    return std::nullopt;
}

bool LocalService::GetRemoteBool(std::string_view key, bool fallback) const {
    // value_or tests presence, not truth, so a served false wins over a fallback of true.
    return Served<bool>(key).value_or(fallback);
}

int32_t LocalService::GetRemoteInt(std::string_view key, int32_t fallback) const {
    return Served<int32_t>(key).value_or(fallback);
}

double LocalService::GetRemoteDouble(std::string_view key, double fallback) const {
    return Served<double>(key).value_or(fallback);
}

std::string LocalService::GetRemoteText(std::string_view key, std::string_view fallback) const {
    // value_or does not fit here, since a string_view does not convert implicitly to std::string.
    if (auto served = Served<std::string>(key)) return *served;
    return std::string(fallback);
}

// Store.

void LocalService::InitializeStore() {
    Call(JournalRecord("call", "store", "initialize"));
    store_.Initialize(Now(), UtcNow());
}

std::vector<game::StoreProduct> LocalService::GetAllProducts() const {
    // Product queries leave no line in the journal, unlike the store calls that act.
    return store_.Products(UtcNow());
}

std::optional<game::StoreProduct> LocalService::GetProduct(std::string_view productId) const {
    return store_.Product(productId, UtcNow());
}

void LocalService::RestorePurchases() {
    Call(JournalRecord("call", "store", "restore"));
    store_.Restore();
}

void LocalService::Purchase(std::string_view productId) {
    Call(JournalRecord("call", "store", "purchase").Text("product", productId));
    store_.Purchase(productId, UtcNow());
}

void LocalService::OpenPrivacySettings() {
    // Has no effect beyond its journal line.
    Call(JournalRecord("call", "privacy", "open_privacy_settings"));
}

}  // namespace sh::service
