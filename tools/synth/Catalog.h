#pragma once
// Every sound the game ships: its name, file, rate, loudness and recipe, plus the
// manifest that tells the game which clip plays for what.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tools/synth/Dsp.h"

namespace sh::synth {

struct SoundDef {
    std::string name;
    bool music = false;
    int rate = 22050;
    float peak = 0.5f;  // linear full scale after normalising
    std::function<Buffer(int rate)> render;

    std::string File() const { return name + ".wav"; }
};

const std::vector<SoundDef>& Catalog();
const SoundDef* FindSound(std::string_view name);

// Renders, normalises to the sound's peak and quantises to 16-bit mono.
AudioClipPtr Render(const SoundDef& sound);

// The manifest for the rendered clips (same text every run).
std::string ManifestJson(const std::vector<AudioClipPtr>& clips);

}  // namespace sh::synth
