// The window build's frame: the real game with a level of N weapons drawn in a window (on
// the machine's GL, llvmpipe under SDL_VIDEODRIVER=offscreen), the hole circling so that
// scans, drops and growth keep happening. Prints frames per second, the frame's parts (game
// logic, submission, GPU passes, present) and the process's memory.
//
//   window_frame [--items N] [--frames N] [--size WxH] [--screenshot FILE] [--memory-map]
//   (--memory-map: resident memory by mapping once the window exists and at the end)
//
// The frames are measured twice: first plainly (the frame rate), then with the renderer
// waiting for the GPU after each pass (the per-pass split; those frames run a little
// slower, as nothing overlaps). The screenshot is the first measured frame, the same frame
// on every run of the same binary and options, for before/after comparisons.
// The boot is split too: the window and GL context, the run's set-up, the first frame (the
// scene's build, then its first drawing, where the driver compiles what it draws with) and
// the frames after it until the level takes input, each with the process's CPU time. The
// boot's frames run on real time, as the game's window does.
// Last line: WINDOW size=<w>x<h> items=<n> frames=<f> fps=<x> frame_ms=<mean> p95_ms=<p>
//            cpu_ms=<process CPU per frame> main_thread_cpu_ms=<c> triangles=<mean per frame>
//            peak_rss_kb=<r>
// The driver's rasteriser threads add their own overhead to the process's CPU time, and it
// swings with the machine's load; LP_NUM_THREADS=0 (llvmpipe draws on the calling thread)
// gives the frame's whole work on one thread, the steadiest figure to compare changes by.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Frontend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "tests/game/GameHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int items = 2000;
    int frames = 300;
    int width = 540, height = 1170;
    std::string screenshot;
    bool memoryMap = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--items" && (v = value())) o.items = std::atoi(v);
        else if (a == "--frames" && (v = value())) o.frames = std::atoi(v);
        else if (a == "--size" && (v = value())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--screenshot" && (v = value())) o.screenshot = v;
        else if (a == "--memory-map") o.memoryMap = true;
        else return false;
    }
    return o.items > 0 && o.frames > 0 && o.width > 0 && o.height > 0;
}

// A square field of `count` small weapons one metre apart around the hole's start.
std::string FieldLayout(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float size = static_cast<float>(side) + 4;
    std::ostringstream o;
    o << "{\"ground\":{\"shape\":\"rect\",\"size\":[" << size << "," << size
      << "]},\"holeStart\":[0,0],\"weapons\":[";
    for (int i = 0; i < count; ++i) {
        const float x = (i % side) - side * 0.5f + 0.5f, z = (i / side) - side * 0.5f + 0.5f;
        o << (i ? "," : "") << "{\"kind\":" << (i % 3) << ",\"at\":[" << x << "," << z << "]}";
    }
    o << "]}";
    return o.str();
}

long CurrentRssKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * 4;
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Resident memory by mapping (a library's file, or "[anon]" for the heap and anonymous maps),
// largest first.
void PrintMemoryMap() {
    std::ifstream in("/proc/self/smaps");
    std::map<std::string, long> byName;
    std::string line, current = "[anon]";
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields >> std::ws, path);
            current = path.empty() || path == "[heap]" ? "[anon]" : path;
        } else if (line.rfind("Rss:", 0) == 0) {
            byName[current] += std::atol(line.c_str() + 4);
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [name, kb] : byName) sorted.push_back({kb, name});
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 12; ++i)
        std::printf("  rss %7ld kB  %s\n", sorted[i].first, sorted[i].second.c_str());
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the whole process (the driver's rasteriser threads too) and of this thread, in
// ms: on a machine shared with other work these say what a frame costs better than the clock.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// Named stretches of the boot, each with its wall time, the main thread's CPU time and the
// whole process's (the driver's threads too).
struct BootMarks {
    struct Mark_ {
        std::string name;
        Clock::time_point at;
        double cpu, thread;
    };
    std::vector<Mark_> marks;
    int frames = 0, framesToInteractive = 0;
    double firstLogic = 0, firstDraw = 0, gameTime = 0;

    void Mark(std::string nextName) {
        marks.push_back({std::move(nextName), Clock::now(), ProcessCpuMs(), ThreadCpuMs()});
    }
    double Wall(size_t i) const { return Ms(marks[i + 1].at - marks[i].at); }
    double Total() const { return Ms(marks.back().at - marks.front().at); }
    void Print() const {
        std::printf("boot (wall / main thread CPU / process CPU, ms):");
        for (size_t i = 0; i + 1 < marks.size(); ++i) {
            std::printf("%s %s %.1f / %.1f / %.1f", i ? "," : "", marks[i].name.c_str(), Wall(i),
                        marks[i + 1].thread - marks[i].thread, marks[i + 1].cpu - marks[i].cpu);
            if (marks[i].name == "first frame") std::printf(" (logic %.1f, draw %.1f)", firstLogic, firstDraw);
            if (marks[i].name == "frames to interactive")
                std::printf(" (%d frames, game time %.3f s)", framesToInteractive - 1, gameTime);
        }
        std::printf("; total %.1f / %.1f / %.1f\n", Total(), marks.back().thread - marks.front().thread,
                    marks.back().cpu - marks.front().cpu);
    }
};

struct FrameParts {
    double total = 0, logic = 0, draw = 0, present = 0;
    sh::PassTimes passes;
};

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: window_frame [--items N] [--frames N] [--size WxH] [--screenshot FILE] [--memory-map]\n");
        return 2;
    }
    sh::Log::SetStderrLevel(sh::LogLevel::Error);
    // The content folder with the big level is written before the clock starts: the game
    // never copies its content.
    sh::testing::ScratchDir content;
    content.CopyContent({"weapons", "tables", "ui", "audio", "lang", "skins", "runner", "BossGiant", "wordhunt"});
    content.Write("levelPatterns/Level_0.json", FieldLayout(opt.items));
    content.Write("levelPatterns/Level_1.json", FieldLayout(opt.items));

    BootMarks boot;
    boot.Mark("window+GL");
    auto frontend = sh::app::Frontend::Create(opt.width, opt.height);
    if (!frontend) return 1;
    boot.Mark("set-up");
    const long rssWindow = CurrentRssKb();
    if (opt.memoryMap) {  // (the listing's time counts in the set-up: time runs without it)
        std::printf("memory once the window exists:\n");
        PrintMemoryMap();
    }

    const sh::Vec2 screen{float(frontend->GameWidth()), float(frontend->GameHeight())};
    sh::Canvas::SetScreenSize(screen);
    sh::Input::SetScreenSize(screen.x, screen.y);
    sh::testing::HarnessOptions ho;
    ho.contentRoot = content.Path();
    ho.testLevel = 1;
    ho.renderer = &frontend->renderer();
    ho.sceneRenderer = &frontend->sceneRenderer();
    ho.text = &frontend->text();
    ho.screenSize = screen;
    sh::testing::GameHarness h(ho);
    boot.Mark("first frame");

    // The window's drawing as the binary does it, timed in its parts.
    FrameParts parts;
    sh::Renderer& renderer = frontend->renderer();
    Clock::time_point frameStart;
    std::string shootTo;  // a screenshot of the next frame, taken before it is shown
    bool shotFailed = false;
    h.app().AddHook(sh::App::Phase::Render, [&] {
        const auto t0 = Clock::now();
        parts.logic = Ms(t0 - frameStart);
        frontend->Render(h.world());
        if (!shootTo.empty()) {
            shotFailed = !frontend->Screenshot(shootTo);
            shootTo.clear();
        }
        frontend->Show();
        parts.draw = Ms(Clock::now() - t0);
        parts.passes = renderer.Stats().passMs;
        if (boot.frames++ == 0) {
            boot.firstLogic = parts.logic;
            boot.firstDraw = parts.draw;
            boot.Mark("frames to interactive");
        }
    });

    // The boot's frames advance the game by the time they really took, as the game's window
    // loop does (the level's start waits for a tenth of a second of game time); with
    // --screenshot they advance by 1/60 s each, so the picture is the same on every run.
    const bool realTime = opt.screenshot.empty();
    Clock::time_point last = Clock::now();
    while (!(sh::game::GameManager::gm && sh::game::GameManager::gm->canStartGameplay)) {
        if (h.GameTime() > 10 || boot.frames > 2000) {
            std::fprintf(stderr, "window_frame: the level did not start\n");
            return 1;
        }
        frameStart = Clock::now();
        h.Frame(realTime ? std::chrono::duration<double>(frameStart - last).count() : 1.0 / 60.0);
        last = frameStart;
    }
    boot.Mark("");
    boot.gameTime = h.GameTime();
    boot.framesToInteractive = boot.frames;
    const long rssInteractive = CurrentRssKb();
    h.AnswerBossLevelClaim(false);  // a boss level asks first
    h.Tap(0.5f, 0.3f);
    sh::game::GameManager* gm = sh::game::GameManager::gm;
    gm->time = 1e6f;  // the timer never ends the run
    float angle = 0;
    auto frame = [&] {
        angle += 0.02f;
        gm->joystick->SetScriptedAxes({std::cos(angle), std::sin(angle)});
        frameStart = Clock::now();
        h.Frame();
        parts.total = Ms(Clock::now() - frameStart);
    };
    for (int i = 0; i < 30; ++i) {  // shaders compiled, caches warm; the last one pictured
        if (i == 29) shootTo = opt.screenshot;
        frame();
    }
    if (shotFailed) std::fprintf(stderr, "window_frame: the screenshot could not be written\n");

    std::vector<double> totals;
    FrameParts sum;
    double triangles = 0;  // the count changes as the hole moves, so the mean says more than the last
    const double cpu0 = ProcessCpuMs(), thread0 = ThreadCpuMs();
    for (int i = 0; i < opt.frames; ++i) {
        frame();
        totals.push_back(parts.total);
        triangles += renderer.Stats().triangles;
        sum.logic += parts.logic;
        sum.draw += parts.draw;
    }
    const double cpuPerFrame = (ProcessCpuMs() - cpu0) / opt.frames;
    const double threadPerFrame = (ThreadCpuMs() - thread0) / opt.frames;
    renderer.SetPassTiming(true);
    sh::PassTimes passes;
    double timedTotal = 0;
    for (int i = 0; i < opt.frames; ++i) {
        frame();
        timedTotal += parts.total;
        const sh::PassTimes& p = parts.passes;
        passes.clear += p.clear;
        passes.shadow += p.shadow;
        passes.opaque += p.opaque;
        passes.hole += p.hole;
        passes.sky += p.sky;
        passes.transparent += p.transparent;
        passes.upscale += p.upscale;
        passes.canvas += p.canvas;
        passes.resolve += p.resolve;
    }
    renderer.SetPassTiming(false);

    const double n = opt.frames;
    double mean = 0;
    for (double t : totals) mean += t;
    mean /= n;
    std::sort(totals.begin(), totals.end());
    const double p95 = totals[std::min(totals.size() - 1, size_t(0.95 * n))];
    const sh::FrameStats& s = renderer.Stats();
    std::printf("start: window+GL %.1f ms, to first interactive frame %.1f ms\n", boot.Wall(0), boot.Total());
    boot.Print();
    std::printf("frame: logic %.2f ms, draw (submit+GPU) %.2f ms of %.2f ms; %d draws, %d instances, %d triangles, "
                "%d items, %d ui batches, %zu weapons left; %.0f triangles a frame on average\n",
                sum.logic / n, sum.draw / n, mean, s.drawCalls, s.instances, s.triangles, s.items, s.uiBatches,
                gm->levelManager->weapons.size(), triangles / opt.frames);
    std::printf("passes (ms, GPU waited after each; frame %.2f ms): clear %.2f shadow %.2f opaque %.2f hole %.2f "
                "sky %.2f ring+transparent %.2f upscale %.2f canvas %.2f resolve %.2f\n",
                timedTotal / n, passes.clear / n, passes.shadow / n, passes.opaque / n, passes.hole / n,
                passes.sky / n, passes.transparent / n, passes.upscale / n, passes.canvas / n, passes.resolve / n);
    std::printf("memory: rss %ld kB (window and GL %ld kB, first interactive frame %ld kB)\n", CurrentRssKb(),
                rssWindow, rssInteractive);
    if (opt.memoryMap) PrintMemoryMap();
    std::printf("WINDOW size=%dx%d items=%d frames=%d fps=%.1f frame_ms=%.2f p95_ms=%.2f cpu_ms=%.2f "
                "main_thread_cpu_ms=%.2f triangles=%.0f peak_rss_kb=%ld\n",
                opt.width, opt.height, opt.items, opt.frames, 1000.0 / mean, mean, p95, cpuPerFrame, threadPerFrame,
                triangles / opt.frames, PeakRssKb());
    return 0;
}
