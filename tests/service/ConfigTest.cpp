// Reading the service config and served remote variables: the example file, bad members, and
// random input.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "game/config/RemoteVariableTable.h"
#include "service/LocalServiceConfig.h"

namespace sh::service {
namespace {

using game::AdKind;

// SINKHOLE_SOURCE_DIR must come from the build as a string, since no header included here spells
// out where the source tree lies. The example file is read straight from that tree.
const std::string kExamplePath = std::string(SINKHOLE_SOURCE_DIR) + "/content/service/example.json";

// The expected values are those written in example.json, so a change to that file has to be
// matched here. If loading failed, the defaults would come back and the 0.5 below would already
// fail, because the default delay is 0.0.
TEST(ServiceConfig, TheExampleFileReadsCleanly) {
    // The capture has to exist before the load, or the messages logged while reading would be
    // missed.
    LogCapture log;
    const LocalServiceConfig config = LoadLocalServiceConfig(kExamplePath);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Text();
    EXPECT_EQ(config.serviceReadyAfter, 0.5);
    // A missing key makes at() throw and a value held as another type makes std::get throw, so
    // this one line checks presence, type and value.
    EXPECT_EQ(std::get<int32_t>(config.remoteVariables.at("I_FIRST_IS")), 2);
    EXPECT_EQ(config.ad(AdKind::Rewarded).fillChanges.size(), 2u);
    EXPECT_FALSE(config.ad(AdKind::HighValueRewarded).fill);
    ASSERT_NE(config.FindProduct("sinkhole.vip"), nullptr);
    EXPECT_EQ(config.FindProduct("sinkhole.vip")->type, game::ProductType::Subscription);
    EXPECT_EQ(config.FindProduct("sinkhole.gems.big")->outcome, PurchaseOutcome::Deferred);
    EXPECT_FALSE(config.token.empty());
}

// Every case holds exactly one bad member and nothing else that departs from the defaults, so one
// shared set of checks fits all of them. A case that also carried a good non-default member would
// break those checks. The text in logged is a part of the expected message, mostly the path of the
// member. For the served int, 2.5 and 3000000000 give the same message, as the latter exceeds the
// 32-bit maximum of 2147483647.
TEST(ServiceConfig, EachBadMemberIsLoggedAndKeepsItsDefault) {
    struct Case {
        const char* json;
        const char* logged;
    } cases[] = {
        {R"({"ready": {"service": -1}})", "ready.service"},
        {R"({"ready": {"store": "later"}})", "ready.store"},
        {R"({"ads": {"rewarded": {"outcome": "maybe"}}})", "ads.rewarded.outcome"},
        {R"({"ads": {"interstitial": {"duration": "long"}}})", "ads.interstitial.duration"},
        {R"({"ads": {"rewarded": {"fill_changes": [{"at": 5}]}}})", "ads.rewarded.fill_changes[0]"},
        {R"({"ads": {"rewarded": {"fill": 1}}})", "ads.rewarded.fill"},
        {R"({"store": {"products": [{"type": "consumable"}]}})", "store.products[0]"},
        {R"({"store": {"products": [{"id": "a", "type": "gift"}]}})", "store.products[0]"},
        {R"({"store": {"products": [{"id": "a", "type": "consumable", "price": -3}]}})",
         "store.products[0].price"},
        {R"({"faults": {"ad_never_closes": "yes"}})", "faults.ad_never_closes"},
        {R"({"remote_variables": {"I_FIRST_IS": 2.5}})", "\"I_FIRST_IS\" expects a 32-bit int"},
        {R"({"remote_variables": {"I_FIRST_IS": 3000000000}})", "\"I_FIRST_IS\" expects a 32-bit int"},
        {R"({"remote_variables": {"F_UPGRADE_RV_DELAY": "0.5"}})", "\"F_UPGRADE_RV_DELAY\" expects a number"},
        {R"({"remote_variables": {"S_SAGA_MAP_WATER_COLORS": {"waterDefaultColor": "#00A0FF"}}})",
         "\"S_SAGA_MAP_WATER_COLORS\" expects a string"},
        {R"({"remote_variables": {"FIRST_IS": 2}})", "\"FIRST_IS\" has no type prefix"},
        {R"({"remote_variables": [1, 2]})", "must be a JSON object"},
        {R"({"adds": {}})", "unknown member \"adds\""},
        {R"([1, 2])", "top level must be a JSON object"},
        {R"({"ready": )", "not valid JSON"},
    };
    // Comparing the delays with a default-constructed config keeps these two checks right if their
    // defaults change. The ad and price checks below name their values outright and would need
    // editing.
    const LocalServiceConfig defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A capture made anew for each case means a message from an earlier case cannot satisfy a
        // later one.
        LogCapture log;
        const LocalServiceConfig config = ParseLocalServiceConfig(c.json);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(config.serviceReadyAfter, defaults.serviceReadyAfter);
        EXPECT_EQ(config.storeReadyAfter, defaults.storeReadyAfter);
        EXPECT_EQ(config.ad(AdKind::Rewarded).outcome, AdOutcome::Rewarded);
        EXPECT_TRUE(config.ad(AdKind::Rewarded).fill);
        EXPECT_TRUE(config.ad(AdKind::Rewarded).fillChanges.empty());
        EXPECT_EQ(config.ad(AdKind::Interstitial).duration, 0.0);
        EXPECT_FALSE(config.adNeverCloses);
        EXPECT_TRUE(config.remoteVariables.empty());
        // A product without an id or with an unknown type is dropped, while a price of -3 costs
        // just the price and leaves the product at 0. The emptiness test comes first so that
        // products[0] is not read from an empty list.
        EXPECT_TRUE(config.products.empty() || config.products[0].price == 0.0f);
    }
}

// A number past the double range or an out-of-range value costs only its own member; the
// short and long spellings of the served values given together are reported.
TEST(ServiceConfig, OneBadNumberKeepsTheRestOfTheConfig) {
    // The good members around the bad one are the same in each case: a service delay of 0.5 and a
    // served value of 3. The largest double is about 1.8e308, so 1e400, -1e999 and even 2e308 do
    // not fit. In the last case both spellings are given, and the 3 from remote_variables wins
    // over the 9 from remote.
    struct Case {
        const char* json;
        const char* logged;
    } cases[] = {
        {R"({"ready": {"service": 0.5}, "ads": {"interstitial": {"duration": 1e400}}, "remote_variables": {"I_FIRST_IS": 3}})",
         "ads.interstitial.duration"},
        {R"({"ready": {"service": 0.5}, "ads": {"interstitial": {"duration": -1e999}}, "remote_variables": {"I_FIRST_IS": 3}})",
         "1e999 is beyond the range"},
        {R"({"ready": {"service": 0.5}, "remote_variables": {"I_FIRST_IS": 3, "F_UPGRADE_RV_DELAY": 2e308}})",
         "\"F_UPGRADE_RV_DELAY\" expects a number"},
        {R"({"ready": {"service": 0.5}, "remote_variables": {"I_FIRST_IS": 3}, "remote": {"I_FIRST_IS": 9}})",
         "\"remote\" is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        const LocalServiceConfig config = ParseLocalServiceConfig(c.json);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(config.serviceReadyAfter, 0.5) << "the good members are kept";
        // Checked with ASSERT because at() on the next line would throw if the key were missing.
        ASSERT_TRUE(config.remoteVariables.count("I_FIRST_IS"));
        EXPECT_EQ(std::get<int32_t>(config.remoteVariables.at("I_FIRST_IS")), 3);
        EXPECT_EQ(config.ad(AdKind::Interstitial).duration, LocalServiceConfig{}.ad(AdKind::Interstitial).duration);
    }
}

// A file that cannot be opened still yields a usable config. The message must name the path that
// was tried.
TEST(ServiceConfig, AMissingFileGivesTheDefaults) {
    LogCapture log;
    const LocalServiceConfig config = LoadLocalServiceConfig("/nonexistent/service.json");
    EXPECT_TRUE(log.Contains("/nonexistent/service.json")) << log.Text();
    EXPECT_EQ(config.serviceReadyAfter, 0.0);
}

// Random bytes and random edits of a valid file: never a crash or a hang, garbage is reported,
// and whatever is read keeps within its rules.
TEST(ServiceConfig, RandomInputIsSurvivedAndReported) {
    // A fixed seed repeats the same texts on each run, so a failing round can be replayed. The
    // standard fixes the output of mt19937 but not that of the distributions, so another standard
    // library may produce other texts.
    std::mt19937 rng(20270101);
    const std::string example =
        R"({"ready": {"service": 1, "store": "never"}, "remote_variables": {"I_FIRST_IS": 2,
        "B_STAR_SYSTEM": true}, "ads": {"rewarded": {"fill_changes": [{"at": 3, "fill": false}], "outcome": "skipped"}},
        "store": {"products": [{"id": "vip", "type": "subscription", "price": 6.99, "period_days": 7}]}})";
    // Edits draw from characters that JSON itself uses, which keeps many results close to valid.
    // The last two bytes are a control character, not allowed raw inside a JSON string, and 0xff,
    // which cannot occur in UTF-8.
    const std::string alphabet = "{}[]\":,0123456789.-eE truefalsnvr_BIFS\\\x01\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds use random bytes and odd rounds use edits of the example, 1500 of each.
        const bool garbage = round % 2 == 0;
        if (garbage) {
            // The length starts at 1 so that text[0] below exists.
            const int length = std::uniform_int_distribution<int>(1, 200)(rng);
            for (int i = 0; i < length; ++i)
                text += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
            text[0] = '#';  // never valid JSON
        } else {
            text = example;
            const int edits = std::uniform_int_distribution<int>(1, 6)(rng);
            for (int e = 0; e < edits; ++e) {
                // The position is drawn again for each edit because the length may have changed.
                // At most six bytes can be erased from a much longer text, so size() - 1 cannot
                // wrap around.
                const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng);
                const char c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
                switch (rng() % 3) {
                    case 0:
                        text[at] = c;
                        break;
                    case 1:
                        text.insert(at, 1, c);
                        break;
                    default:
                        text.erase(at, 1);
                        break;
                }
            }
        }
        LogCapture log;
        const LocalServiceConfig config = ParseLocalServiceConfig(text);
        if (garbage) {
            EXPECT_GE(log.Count(LogLevel::Error), 1) << "garbage must be reported";
        }
        // A second, separate parse decides whether the text is still JSON; the false argument
        // makes it return a discarded value instead of throwing. An edit such as 6.99 to 5.99
        // leaves valid JSON, and then no error is demanded.
        const bool valid = !nlohmann::json::parse(text, nullptr, false).is_discarded();
        if (!valid) {
            EXPECT_GE(log.Count(LogLevel::Error), 1);
        }
        for (const auto& [key, value] : config.remoteVariables) {
            const auto type = game::RemoteTypeOfKey(key);
            ASSERT_TRUE(type.has_value()) << key;
            // This ties the order of the RemoteVariableType enumerators to the order of the
            // variant's alternatives. Reordering one without the other fails here.
            EXPECT_EQ(static_cast<size_t>(*type), value.index()) << key;
        }
        for (const AdConfig& ad : config.ads) {
            EXPECT_GE(ad.duration, 0.0);
            EXPECT_GE(ad.reload, 0.0);
            // Fill changes must come out sorted by time, equal times allowed. Starting at 1 skips
            // empty and single-entry lists.
            for (size_t i = 1; i < ad.fillChanges.size(); ++i)
                EXPECT_LE(ad.fillChanges[i - 1].at, ad.fillChanges[i].at);
        }
        // Whatever was edited, a product that is kept has an id, a price of at least zero and a
        // period above zero.
        for (const ProductConfig& p : config.products) {
            EXPECT_FALSE(p.id.empty());
            EXPECT_GE(p.price, 0.0f);
            EXPECT_GT(p.periodDays, 0.0);
        }
    }
}

// Random served objects: each value of the wrong type is named in a warning and left out.
TEST(ServiceConfig, RandomServedValuesKeepOnlyThoseOfTheRightType) {
    std::mt19937 rng(7);
    const auto& table = game::RemoteVariableTable();
    // The number 3 fits both Int and Double keys, while 2.5 and 1e12 are stored as floating point
    // and fit Double keys alone. Null, the array and the object fit no type.
    const nlohmann::json samples[] = {true,
                                      3,
                                      -17,
                                      2.5,
                                      1e12,
                                      "text",
                                      nullptr,
                                      nlohmann::json::array({1}),
                                      nlohmann::json::object({{"a", 1}})};
    for (int round = 0; round < 200; ++round) {
        nlohmann::json served = nlohmann::json::object();
        // Eight draws may hit the same key twice; the later value then replaces the earlier, so an
        // object can have fewer than eight members.
        for (int i = 0; i < 8; ++i)
            served[std::string(table[rng() % table.size()].key)] = samples[rng() % std::size(samples)];
        LogCapture log;
        const RemoteValues values = ParseRemoteVariables(served.dump());
        int rejected = 0;
        for (const auto& [key, value] : served.items()) {
            // Dereferenced without a check because the keys were taken from the table itself.
            const auto type = *game::RemoteTypeOfKey(key);
            // The rule is restated here independently of the parser. The integer test precedes
            // get, and the round trip through int32_t rejects integers that would lose bits.
            const bool fits = (type == game::RemoteVariableType::Bool && value.is_boolean()) ||
                              (type == game::RemoteVariableType::Int && value.is_number_integer() &&
                               value.get<int64_t>() == static_cast<int32_t>(value.get<int64_t>())) ||
                              (type == game::RemoteVariableType::Double && value.is_number()) ||
                              (type == game::RemoteVariableType::Text && value.is_string());
            // Comparing presence with fits checks both directions: a good value must be kept and a
            // bad one left out.
            EXPECT_EQ(values.count(key) == 1, fits) << key << " = " << value.dump();
            if (!fits) {
                ++rejected;
                EXPECT_TRUE(log.Contains("\"" + key + "\" expects")) << key;
            }
        }
        // Equal counts mean one warning per rejected value and none for accepted ones.
        EXPECT_EQ(log.Count(LogLevel::Warning), rejected);
    }
}

}  // namespace
}  // namespace sh::service
