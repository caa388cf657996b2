#include "game/hole/PowerText.h"

#include "engine/core/GameObject.h"
#include "engine/visual/TextMesh.h"

namespace sh::game {

namespace {
// World labels draw plain text: inline sprite tags are left out.
std::string WithoutTags(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}
}  // namespace

void PowerTextReferences::Apply() {
    if (auto* label = gameObject()->GetComponentInChildren<TextMesh>(true)) {
        label->SetText(WithoutTags(text));
        label->color.a = canvasGroupAlpha;
    }
}

}  // namespace sh::game
