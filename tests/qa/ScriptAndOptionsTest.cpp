/*
 * Feeds text to the script parser, timed updates to the script player, pointer events to the input
 * layer and argument lists to the option parser, then compares what comes out. The two parsers
 * share one contract: a result that tests true on success, or an empty one with the reason written
 * to the caller's error string. A parsed action list is moved into a player, which acts through
 * the callbacks of a Sink handed to each Update. Input keeps its state in statics, so the test
 * that uses it resets it before and after.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "engine/input/Input.h"
#include "game/qa/ScriptPlayer.h"

using namespace sh;
using namespace sh::game;

TEST(ScriptPlayerTest, ParsesEveryActionAndCarriesTimesForward) {
    std::string error;
    auto actions = ScriptPlayer::Parse(
        "# warm-up\n"
        "{\"at\":1.0,\"do\":\"touch\",\"x\":0.5,\"y\":0.6}\n"
        "{\"do\":\"drag\",\"x\":0.6,\"y\":0.6}\n"
        "\n"
        "{\"at\":2,\"do\":\"release\"}\n"
        "{\"at\":2.5,\"do\":\"joystick\",\"x\":-1,\"y\":0.25}\n"
        "{\"at\":3,\"do\":\"tap\",\"target\":\"Canvas/EndScreen/ClaimButton\"}\n"
        "{\"at\":4,\"do\":\"key\",\"key\":\"R\"}\n"
        "{\"do\":\"pause\"}\n{\"do\":\"resume\"}\n{\"at\":9,\"do\":\"quit\"}\n",
        error);
    ASSERT_TRUE(actions) << error;
    // Eleven lines of text give nine actions: the "#" line and the blank one add none.
    ASSERT_EQ(actions->size(), 9u);
    EXPECT_EQ((*actions)[1].kind, ScriptAction::Kind::Drag);
    EXPECT_DOUBLE_EQ((*actions)[1].at, 1.0) << "a line without \"at\" follows the one before";
    EXPECT_EQ((*actions)[4].target, "Canvas/EndScreen/ClaimButton");
    EXPECT_EQ((*actions)[2].line, 5);
}

TEST(ScriptPlayerTest, MalformedLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        // Matched as a substring, so the end of a message may be reworded without touching the
        // table; the line number and the start of the reason may not.
        const char* fragment;
    } cases[] = {
        {"{\"do\":\"touch\",\"x\":0.5,\"y\":0.5}\nnot json\n", "line 2: not a JSON object"},
        {"{\"do\":\"fly\"}", "line 1: unknown action \"fly\""},
        {"{\"at\":1}", "line 1: missing \"do\""},
        {"{\"do\":\"touch\",\"x\":1.5,\"y\":0}", "line 1: \"x\" must lie in"},
        {"{\"do\":\"tap\"}", "line 1: \"tap\" needs a \"target\""},
        {"{\"at\":-1,\"do\":\"quit\"}", "line 1: \"at\" must be a time"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptPlayer::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
    }
}

// Both actions are due at 0.5, yet the update at 0.5 gives just the key press. The next update
// lets the key go before it runs the tap, so a key is held for one whole frame and two due actions
// do not share one.
TEST(ScriptPlayerTest, RunsActionsWhenDueOnePerFrameAndReleasesKeys) {
    std::string error;
    auto actions = ScriptPlayer::Parse(
        "{\"at\":0.5,\"do\":\"key\",\"key\":\"R\"}\n{\"at\":0.5,\"do\":\"tap\",\"target\":\"Missing\"}\n", error);
    ASSERT_TRUE(actions);
    ScriptPlayer player(std::move(*actions));
    std::vector<std::string> log;
    ScriptPlayer::Sink sink;
    sink.key = [&](const std::string& k, bool down) { log.push_back(k + (down ? "+" : "-")); };
    sink.tap = [&](const std::string& t) {
        log.push_back("tap " + t);
        // Returning false tells the player that the tap found no target. It is counted in
        // FailedTaps, and the script still runs on to its end.
        return false;
    };
    player.Update(0.4, sink);
    EXPECT_TRUE(log.empty());
    player.Update(0.5, sink);
    EXPECT_EQ(log, (std::vector<std::string>{"R+"}));
    player.Update(0.51, sink);
    EXPECT_EQ(log, (std::vector<std::string>{"R+", "R-", "tap Missing"}));
    EXPECT_EQ(player.FailedTaps(), 1);
    EXPECT_TRUE(player.Finished());
}

TEST(ScriptPlayerTest, APressIsSeenWhereItLandedWhenTheDragFollowsNextFrame) {
    // The script feeds its lines between frames: a drag fed while the press is being seen
    // must wait for the next frame, or the press would seem to land at the drag's end.
    Input::Reset();
    Input::FeedPointerDown({0.5f, 0.6f});
    Input::BeginFrame();
    // Fed after BeginFrame, so it is held back: the position stays at 0.5 for this frame and
    // becomes 0.25 at the next BeginFrame, where the button is still down.
    Input::FeedPointerMove({0.25f, 0.6f});
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{0.5f, 0.6f}));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{0.25f, 0.6f}));
    Input::Reset();
}

TEST(OptionsTest, GoodAndBadFlags) {
    std::string error;
    auto o = app::ParseOptions({"--headless", "--seconds", "5", "--seed", "42", "--window", "600x1200",
                                "--test-level", "5", "--data-dir", "/tmp/x"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->seconds, 5.0);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(o->windowWidth, 600);
    EXPECT_EQ(*o->testLevel, 5);
    EXPECT_EQ(o->dataDir, "/tmp/x");
    // Each list breaks one rule: a value that is no number, a value left out, a size with one or
    // three parts, a negative seed, a zero frame rate and an unknown flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "soon"}, {"--seconds"}, {"--window", "600"}, {"--window", "600x1200x3"},
        {"--seed", "-3"},      {"--fps", "0"}, {"--frobnicate"}};
    for (auto& args : bad) EXPECT_FALSE(app::ParseOptions(args, error)) << args[0];
}
