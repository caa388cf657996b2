/*
 * Turns JSON text into a LocalServiceConfig. LoadLocalServiceConfig fetches the text and hands it
 * to ParseLocalServiceConfig, which first quotes numbers too large for a double, then parses, then
 * passes the root object to Read. Read starts from a default config and gives each section to its
 * own function, which overwrites just the members it can accept. A bad scalar therefore keeps its
 * default and a bad list item is dropped, while text that cannot be parsed, or whose root is not
 * an object, gives the whole default config.
 */
#include "service/LocalServiceConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "service/RemoteValuesJson.h"

namespace sh::service {

using game::AdKind;
using nlohmann::json;

namespace {

// Indexed by the numeric value of AdKind: ReadAds uses one index for this table, for the cast to
// AdKind and for config.ads. The order must follow the enum, or the settings of one kind would
// land on another.
constexpr std::array<std::string_view, game::kAdKindCount> kAdKindKeys = {
    "rewarded", "high_value_rewarded", "interstitial", "high_value_interstitial", "banner"};

// Keys with a leading underscore are notes in the JSON, so "_why" causes no warning. The empty
// check comes first because an empty key has no first character to read.
bool IsComment(std::string_view key) {
    return !key.empty() && key[0] == '_';
}

// Reads members of one JSON object, logging each bad one with its path.
class Reader {
public:
    // Keeps a reference to the object but its own copy of the path, so the JSON value must outlive
    // the Reader.
    Reader(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // Reports and changes nothing. The list is separate from the lookups that follow it in each
    // caller, so a newly supported member has to be added in both places or it is read and still
    // warned about.
    void WarnUnknown(std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object_.items()) {
            if (IsComment(key)) continue;
            if (std::find(known.begin(), known.end(), key) == known.end())
                Log::Warning(path_, ": unknown member \"", Clip(key), "\" ignored");
        }
    }

    // Gives null for an absent member. A member written as JSON null is present, so it yields a
    // valid pointer and is then treated as a wrong type, not as missing. The pointer refers into
    // the parsed document and lasts as long as that does.
    const json* Find(std::string_view key) const {
        auto it = object_.find(std::string(key));
        return it == object_.end() ? nullptr : &*it;
    }

    // The caller fills out with the default beforehand. An absent member leaves it alone silently,
    // a wrong type leaves it alone with a warning that quotes the value kept. Seconds and Delay
    // work the same way.
    void Bool(std::string_view key, bool& out) const {
        const json* v = Find(key);
        if (!v) return;
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            Bad(key, "true or false", out ? "true" : "false");
        }
    }

    // A finite number >= 0.
    void Seconds(std::string_view key, double& out) const {
        const json* v = Find(key);
        if (!v) return;
        // The type test must come first, because get<double>() throws on a string or an object.
        // Integers pass too and are widened, so 3 reads as 3.0.
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0) {
            out = v->get<double>();
        } else {
            Bad(key, "a number of seconds >= 0", std::to_string(out));
        }
    }

    // Seconds >= 0, or "never".
    void Delay(std::string_view key, std::optional<double>& out) const {
        const json* v = Find(key);
        if (!v) return;
        // An empty optional stands for "never", which differs from 0: zero means ready with no
        // wait. On a bad value the optional stays as it was, empty or not.
        if (v->is_string() && v->get<std::string>() == "never") {
            out.reset();
        } else if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0) {
            out = v->get<double>();
        } else {
            Bad(key, "seconds >= 0 or \"never\"", out ? std::to_string(*out) : "never");
        }
    }

    // Returns the string member, or nullopt (logged when present with another type).
    std::optional<std::string> String(std::string_view key) const {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        if (v->is_string()) return v->get<std::string>();
        // Names no fallback, unlike Bad, because the caller decides what a missing string leads
        // to: a dropped product for "id", a kept default for "currency".
        Log::Warning(path_, ".", key, ": expected a string; ignored");
        return std::nullopt;
    }

    void Bad(std::string_view key, std::string_view expected, std::string_view fallback) const {
        Log::Warning(path_, ".", key, ": expected ", expected, "; using ", fallback);
    }

    const std::string& path() const { return path_; }

    // Keeps log lines short when a key or id is huge. The limit counts bytes: 60 pass unchanged,
    // 61 become the first 60 plus three dots.
    static std::string Clip(std::string_view s) {
        return s.size() <= 60 ? std::string(s) : std::string(s.substr(0, 60)) + "...";
    }

private:
    const json& object_;
    std::string path_;
};

// A number past the double range (1e400) makes the JSON parser refuse the whole document; such
// a number is turned into a text before parsing, so only its own member falls back.
std::string QuoteOverflowingNumbers(std::string_view text, std::string_view sourceName) {
    // Copies the text while tracking whether the position is inside a string, since digits there
    // must not be touched. For example {"duration": 1e400} becomes {"duration": "1e400"}, which
    // parses; Seconds then finds a string, warns and keeps the default.
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escape is copied as a pair, so the quote in \" does not end the string. The
            // length check covers text that stops right after a backslash.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i + 1;
            // Takes a run of number characters without checking the grammar. A malformed 1-2
            // becomes one token, strtod reads the leading 1, and the token is copied unchanged for
            // the JSON parser to refuse. The cast is needed because isdigit is undefined for
            // negative char values.
            while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                         text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-'))
                ++end;
            const std::string token(text.substr(i, end - i));
            // strtod returns infinity on overflow. A number too small for a double comes back as
            // zero or nearly zero, which is finite, so 1e-400 is copied as it stands.
            const double v = std::strtod(token.c_str(), nullptr);
            if (std::isfinite(v)) {
                out += token;
            } else {
                Log::Warning(sourceName, ": the number ", token.substr(0, 40),
                             " is beyond the range of numbers; its member keeps its default");
                // The token holds nothing but digits, dots, signs and the letter e, so it needs no
                // escaping inside the quotes.
                out += "\"" + token + "\"";
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool IsRewardedKind(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::HighValueRewarded;
}

// Matches exact lower-case words. "shown" is accepted just for the kinds that give no reward and
// is stored as Rewarded, so later code has no separate value for it. For a rewarded kind the same
// word yields nullopt, and ReadAd keeps the default.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text, AdKind kind) {
    if (text == "rewarded") return AdOutcome::Rewarded;
    if (text == "skipped") return AdOutcome::Skipped;
    if (text == "failed") return AdOutcome::Failed;
    if (text == "shown" && !IsRewardedKind(kind)) return AdOutcome::Rewarded;
    return std::nullopt;
}

std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view text) {
    if (text == "success") return PurchaseOutcome::Success;
    if (text == "cancel") return PurchaseOutcome::Cancel;
    if (text == "fail") return PurchaseOutcome::Fail;
    if (text == "deferred") return PurchaseOutcome::Deferred;
    return std::nullopt;
}

// Replaces out with the valid entries of the list, sorted by time. Anything but an array leaves
// out untouched; an empty array empties it.
void ReadFillChanges(const json& list, const std::string& path, std::vector<FillChange>& out) {
    if (!list.is_array()) {
        Log::Warning(path, ": expected a list of {\"at\": seconds, \"fill\": bool}; ignored");
        return;
    }
    out.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string itemPath = path + "[" + std::to_string(i) + "]";
        const json& item = list[i];
        // Both members must exist before going on: item is const, and operator[] on a const JSON
        // object requires the key to be there.
        if (!item.is_object() || !item.contains("at") || !item.contains("fill")) {
            Log::Warning(itemPath, ": expected {\"at\": seconds, \"fill\": bool}; ignored");
            continue;
        }
        FillChange change;
        // Marks "at" as not read. Seconds writes values >= 0 or nothing, so a negative value after
        // the call means that the member was bad, and the entry is dropped below.
        change.at = -1;
        Reader r(item, itemPath);
        r.WarnUnknown({"at", "fill"});
        r.Seconds("at", change.at);
        const json& fill = item["fill"];
        if (change.at < 0 || !fill.is_boolean()) {
            Log::Warning(itemPath, ": needs \"at\" seconds >= 0 and \"fill\" true or false; ignored");
            continue;
        }
        change.fill = fill.get<bool>();
        out.push_back(change);
    }
    // Stable, so entries with the same time keep their order in the file. Times 5, 2, 5 come out
    // as 2, then the first 5, then the second 5.
    std::stable_sort(out.begin(), out.end(),
                     [](const FillChange& a, const FillChange& b) { return a.at < b.at; });
}

// ad arrives holding the defaults of its kind from DefaultAds, so a member left out keeps the
// value for that kind: "fill" stays false for a high-value ad unless the file sets it.
void ReadAd(const json& object, AdKind kind, const std::string& path, AdConfig& ad) {
    if (!object.is_object()) {
        Log::Warning(path, ": expected an object; defaults used");
        return;
    }
    Reader r(object, path);
    r.WarnUnknown({"fill", "fill_changes", "outcome", "duration", "reload"});
    r.Bool("fill", ad.fill);
    if (const json* changes = r.Find("fill_changes"))
        ReadFillChanges(*changes, path + ".fill_changes", ad.fillChanges);
    if (const json* outcome = r.Find("outcome")) {
        // Stays empty both for a value that is not a string and for an unknown word, so the two
        // cases share one warning and keep the outcome already in ad.
        std::optional<AdOutcome> parsed;
        if (outcome->is_string()) parsed = ParseAdOutcome(outcome->get<std::string>(), kind);
        if (parsed) {
            ad.outcome = *parsed;
        } else {
            r.Bad(
                "outcome",
                IsRewardedKind(kind) ? "\"rewarded\", \"skipped\" or \"failed\"" : "\"shown\" or \"failed\"",
                ToString(ad.outcome));
        }
    }
    r.Seconds("duration", ad.duration);
    r.Seconds("reload", ad.reload);
}

void ReadAds(const json& object, LocalServiceConfig& config) {
    if (!object.is_object()) {
        Log::Warning("ads: expected an object; defaults used");
        return;
    }
    Reader r(object, "ads");
    r.WarnUnknown({kAdKindKeys[0], kAdKindKeys[1], kAdKindKeys[2], kAdKindKeys[3], kAdKindKeys[4]});
    // A kind that is absent from the object is skipped and keeps its default entry.
    for (int k = 0; k < game::kAdKindCount; ++k) {
        if (const json* ad = r.Find(kAdKindKeys[k]))
            ReadAd(*ad, static_cast<AdKind>(k), "ads." + std::string(kAdKindKeys[k]), config.ads[k]);
    }
}

// Returns nullopt, which drops the product, when "id" or "type" is missing or bad, as neither has
// a sensible default. The other members fall back one by one and the product stays.
std::optional<ProductConfig> ReadProduct(const json& item, const std::string& path) {
    if (!item.is_object()) {
        Log::Warning(path, ": expected a product object; ignored");
        return std::nullopt;
    }
    Reader r(item, path);
    r.WarnUnknown({"id", "type", "price", "currency", "outcome", "period_days"});
    ProductConfig p;
    auto id = r.String("id");
    if (!id || id->empty()) {
        Log::Warning(path, ": a product needs a non-empty \"id\"; ignored");
        return std::nullopt;
    }
    p.id = *id;
    auto type = r.String("type");
    // Empty for a missing type as well as for an unknown one, so both end in the same rejection.
    auto parsedType = type ? game::ProductTypeFromString(*type) : std::nullopt;
    if (!parsedType) {
        Log::Warning(path, " (", Reader::Clip(p.id),
                     "): \"type\" must be \"consumable\", \"non-consumable\" or \"subscription\"; ignored");
        return std::nullopt;
    }
    p.type = *parsedType;
    if (const json* price = r.Find("price")) {
        // A price that is not a number becomes -1 and so fails the range test below, sharing its
        // warning. The upper bound is needed because converting a double beyond the float range is
        // undefined: 1e39 is a finite double but is refused here.
        const double d = price->is_number() ? price->get<double>() : -1;
        if (std::isfinite(d) && d >= 0 && d <= std::numeric_limits<float>::max()) {
            p.price = static_cast<float>(d);
        } else {
            r.Bad("price", "a number >= 0", "0");
        }
    }
    // Taken as written, with no check against a list of currency codes.
    if (auto currency = r.String("currency")) p.currencyCode = *currency;
    if (auto outcome = r.String("outcome")) {
        if (auto parsed = ParsePurchaseOutcome(*outcome)) {
            p.outcome = *parsed;
        } else {
            r.Bad("outcome", "\"success\", \"cancel\", \"fail\" or \"deferred\"", "success");
        }
    }
    if (r.Find("period_days")) {
        // Starts from the default so that a value refused by Seconds leaves 7, which passes the
        // test below and gives no second warning. Values such as 0 or 4000 get through Seconds and
        // are refused by the range test instead.
        double days = p.periodDays;
        r.Seconds("period_days", days);
        if (days > 0 && days <= 3650) {
            p.periodDays = days;
        } else {
            r.Bad("period_days", "a number of days above 0 and up to 3650", std::to_string(p.periodDays));
        }
    }
    return p;
}

void ReadStore(const json& object, LocalServiceConfig& config) {
    if (!object.is_object()) {
        Log::Warning("store: expected an object; defaults used");
        return;
    }
    Reader r(object, "store");
    r.WarnUnknown({"products"});
    const json* products = r.Find("products");
    if (!products) return;
    if (!products->is_array()) {
        Log::Warning("store.products: expected a list; no products");
        return;
    }
    // Ids must be unique because FindProduct returns the first match. The first product with an id
    // wins and later ones are dropped; a product that was rejected for another reason does not
    // reserve its id.
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < products->size(); ++i) {
        auto p = ReadProduct((*products)[i], "store.products[" + std::to_string(i) + "]");
        if (!p) continue;
        if (!seen.insert(p->id).second) {
            Log::Warning("store.products[", i, "]: duplicate id \"", Reader::Clip(p->id), "\"; ignored");
            continue;
        }
        // Moved from last, after the id has been copied into seen and used in the warning.
        config.products.push_back(std::move(*p));
    }
}

void ReadReady(const json& object, LocalServiceConfig& config) {
    if (!object.is_object()) {
        Log::Warning("ready: expected an object; defaults used");
        return;
    }
    Reader r(object, "ready");
    r.WarnUnknown({"service", "remote_config", "store", "store_fails"});
    r.Delay("service", config.serviceReadyAfter);
    r.Delay("remote_config", config.remoteConfigReadyAfter);
    r.Delay("store", config.storeReadyAfter);
    // Takes effect when the store's delay has passed, so together with "store": "never" no failure
    // is reported either.
    r.Bool("store_fails", config.storeInitializeFails);
}

void ReadFaults(const json& object, LocalServiceConfig& config) {
    if (!object.is_object()) {
        Log::Warning("faults: expected an object; none set");
        return;
    }
    Reader r(object, "faults");
    r.WarnUnknown({"duplicate_rewarded_event", "ad_never_closes"});
    r.Bool("duplicate_rewarded_event", config.duplicateRewardedEvent);
    r.Bool("ad_never_closes", config.adNeverCloses);
}

// Expects root to be an object, which ParseLocalServiceConfig has checked. The sections do not
// depend on one another; their order here decides just the order of the warnings.
LocalServiceConfig Read(const json& root) {
    LocalServiceConfig config;
    Reader r(root, "service config");
    // "region_tokens" is read by the game's region setter from the same file.
    r.WarnUnknown({"token", "region_tokens", "ready", "remote_variables", "remote", "ads", "store", "privacy_region",
                   "faults"});
    if (const json* token = r.Find("token")) {
        if (token->is_string()) {
            config.token = token->get<std::string>();
        } else {
            // Names the member without its value, since the token must stay out of the log.
            Log::Warning("service config.token: expected a string; none used");
        }
    }
    if (const json* v = r.Find("ready")) ReadReady(*v, config);
    // "remote" is the short spelling of the same member.
    if (const json* v = r.Find("remote_variables")) {
        // The presence of the long spelling decides, not its validity. If it is malformed the
        // result is an empty set, and "remote" is still not consulted.
        config.remoteVariables = ReadRemoteVariables(*v, "remote_variables");
        if (r.Find("remote"))
            Log::Warning("service config: both \"remote_variables\" and its short spelling \"remote\" are given; "
                         "\"remote\" is ignored");
    } else if (const json* shortForm = r.Find("remote")) {
        config.remoteVariables = ReadRemoteVariables(*shortForm, "remote");
    }
    if (const json* v = r.Find("ads")) ReadAds(*v, config);
    if (const json* v = r.Find("store")) ReadStore(*v, config);
    r.Bool("privacy_region", config.privacyProtectedRegion);
    if (const json* v = r.Find("faults")) ReadFaults(*v, config);
    return config;
}

}  // namespace

// AdConfig itself starts with fill set to true, so just the high-value kinds need changing. Static
// because it initialises the ads member while a config is being built.
std::array<AdConfig, game::kAdKindCount> LocalServiceConfig::DefaultAds() {
    std::array<AdConfig, game::kAdKindCount> ads{};
    ads[static_cast<size_t>(AdKind::HighValueRewarded)].fill = false;
    ads[static_cast<size_t>(AdKind::HighValueInterstitial)].fill = false;
    return ads;
}

// Linear search with an exact match. The pointer refers into products, so adding or removing
// products makes it invalid.
const ProductConfig* LocalServiceConfig::FindProduct(std::string_view id) const {
    for (const ProductConfig& p : products)
        if (p.id == id) return &p;
    return nullptr;
}

LocalServiceConfig ParseLocalServiceConfig(std::string_view jsonText, std::string_view sourceName) {
    try {
        const std::string text = QuoteOverflowingNumbers(jsonText, sourceName);
        // The last argument turns off parse exceptions: bad syntax gives a discarded value, which
        // must be tested before root is used.
        const json root = json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded()) {
            Log::Error(sourceName, ": not valid JSON; using the default service behaviour");
            return {};
        }
        if (!root.is_object()) {
            Log::Error(sourceName,
                       ": the top level must be a JSON object; using the default service behaviour");
            return {};
        }
        return Read(root);
    } catch (const std::exception& e) {
        // Syntax errors do not arrive here. This catches what else may throw while reading, such
        // as a failed allocation, and the partly filled config is lost in favour of the defaults.
        Log::Error(sourceName, ": unreadable (", e.what(), "); using the default service behaviour");
        return {};
    }
}

// The path doubles as the source name in later messages. A file that can be read but is empty
// passes this check and is then rejected as invalid JSON, with the same default result.
LocalServiceConfig LoadLocalServiceConfig(const std::string& path) {
    std::string text, why;
    if (!ReadRegularFile(path, text, &why)) {
        Log::Error("Service config ", path, " cannot be read (", why, "); using the default service behaviour");
        return {};
    }
    return ParseLocalServiceConfig(text, path);
}

// The words match those ParseAdOutcome accepts, so the fallback named in a warning can be written
// in the file. An interstitial's default prints as "rewarded", which is valid there as well.
std::string_view ToString(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Rewarded:
            return "rewarded";
        case AdOutcome::Skipped:
            return "skipped";
        case AdOutcome::Failed:
            return "failed";
    }
    return "?";
}

// Keep these words in step with ParsePurchaseOutcome. The final return is reached just for a value
// outside the enum.
std::string_view ToString(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Success:
            return "success";
        case PurchaseOutcome::Cancel:
            return "cancel";
        case PurchaseOutcome::Fail:
            return "fail";
        case PurchaseOutcome::Deferred:
            return "deferred";
    }
    return "?";
}

}  // namespace sh::service
