#pragma once
// The tutorial video's screen over the whole canvas, hidden: "Canvas/TutorialVideo" (its dim
// takes every press, so play cannot start behind it), the card "Canvas/TutorialVideo/Popup"
// with the clip on "Popup/Screen/Stage", the player's bar and clock under it, a caption, and
// the confirm button "Canvas/TutorialVideo/Popup/OkayButton".

namespace sh {
class World;
class Transform;
class Renderer;
}  // namespace sh

namespace sh::game {

class TutorialVideo;

TutorialVideo* BuildTutorialVideo(World& w, Transform* canvas, Renderer* renderer);

}  // namespace sh::game
