#pragma once
// The interface runtime: turns pointer input into element events (press, click, drag),
// answers what lies under a screen point, and draws every canvas into the 2D layer.

#include <string_view>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Affine2.h"

namespace sh {

class World;
class GameObject;
class Graphic;
class Canvas;
class Canvas2D;
class TextSystem;
class PointerHandler;
class Renderer;

struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int layer = 0;
};

// What a UiDrawContext gives a Graphic to draw with.
class UiDrawContext {
public:
    Canvas2D& out;
    TextSystem* text;
    float alpha = 1;       // product of the CanvasGroups above
    float pixelScale = 1;  // screen pixels per canvas unit
    float screenHeight = 0;
    Affine2 toScreen;      // element space -> screen pixels (origin top-left, y down)
    UiDrawContext(Canvas2D& o, TextSystem* t) : out(o), text(t) {}
};

class UiSystem {
public:
    // Topmost first: every raycast target under the point (screen pixels, origin top-left).
    static std::vector<UiRaycastHit> RaycastAll(World& world, Vec2 screenPixels);
    static bool IsPointerOverLayer(World& world, Vec2 screenPixels, int layer);
    // Whether any interface element under the pointer (Input's position) is on `layer`
    // (default the layer "UI"); every element under it counts, not only the topmost.
    static bool IsPointerOnUI(World& world, int layer = Layers::UI);

    // Feeds this frame's pointer state (from Input) to the elements. Call once per frame.
    static void ProcessPointer(World& world);
    // Whether this frame's press landed on an interface element (so gameplay ignores it).
    static bool PressTakenThisFrame();
    // The hits of this frame's press (empty when there was none).
    static const std::vector<UiRaycastHit>& PressHits();
    // Forget the pressed element (scene reloads).
    static void Reset();

    // Draws every active canvas, in sorting order, into `out`.
    static void Draw(World& world, Canvas2D& out, TextSystem* text);

    // The text system interface texts lay out with (null headless: texts are not laid out).
    static void SetTextSystem(TextSystem* text);
    static TextSystem* GetTextSystem();
    // The texture the text system's glyph atlas is uploaded to.
    static void SetTextAtlasTexture(TextureHandle texture);
    static TextureHandle TextAtlasTexture();

    // The centre of an element in normalised screen coordinates (0..1, y down); false when
    // it is not an active interface element.
    static bool NormalisedCenterOf(GameObject* element, Vec2& out);
};

}  // namespace sh
