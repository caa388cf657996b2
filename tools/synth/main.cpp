// synth: renders the game's sound effects and music loops to 16-bit WAV files and writes
// the manifest that maps names to files.
//
//   synth [--out DIR] [--only NAME]... [--list]

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "tools/synth/Catalog.h"

namespace {

void Usage() {
    std::printf(
        "usage: synth [--out DIR] [--only NAME]... [--list]\n"
        "  --out DIR    where the WAV files and manifest.json go (default content/audio)\n"
        "  --only NAME  render just this sound (repeatable); the manifest is not rewritten\n"
        "  --list       print the sound names and exit\n");
}

// Samples are widened to int before abs, since -32768 has no positive 16-bit counterpart. Half
// scale, 16384, gives about -6.02 dB; a silent or empty clip returns -120 instead of taking the
// log of zero.
double PeakDb(const sh::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -120.0;
}

}  // namespace

// Returns 0 on success, 1 when a file cannot be written and 2 for bad arguments or an unknown
// sound name.
int main(int argc, char** argv) {
    std::string out = std::string(SINKHOLE_SOURCE_DIR) + "/content/audio";
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails this test and falls through to the usage
        // text.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--only" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (arg == "--list") {
            for (const auto& sound : sh::synth::Catalog()) std::printf("%s\n", sound.name.c_str());
            return 0;
        } else {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    // All names are checked before rendering starts, so a mistyped one leaves no files half done.
    for (const std::string& name : only) {
        if (!sh::synth::FindSound(name)) {
            sh::Log::Error("synth: no sound named '", name, "'");
            return 2;
        }
    }

    std::vector<sh::AudioClipPtr> rendered;
    for (const auto& sound : sh::synth::Catalog()) {
        // Sounds follow catalog order, and a name given twice is still rendered once.
        if (!only.empty() && std::find(only.begin(), only.end(), sound.name) == only.end()) continue;
        sh::AudioClipPtr clip = sh::synth::Render(sound);
        if (!sh::SaveWavFile(out + "/" + sound.File(), *clip)) return 1;
        // Has to come before the move below, which empties clip.
        std::printf("%-16s %6.3f s  peak %6.2f dBFS\n", sound.name.c_str(), clip->Duration(), PeakDb(*clip));
        rendered.push_back(std::move(clip));
    }
    // A partial run would produce a manifest listing only the chosen sounds, so the existing one
    // is left alone.
    if (only.empty()) {
        std::ofstream manifest(out + "/manifest.json", std::ios::trunc);
        manifest << sh::synth::ManifestJson(rendered);
        // A failed open also leaves the stream in a failed state, so this one check covers both
        // opening and writing.
        if (!manifest) {
            sh::Log::Error("synth: cannot write ", out, "/manifest.json");
            return 1;
        }
    }
    return 0;
}
