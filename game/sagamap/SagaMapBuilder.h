#pragma once
// The island map's objects: its camera, the island, platform, link, lock and decoration
// templates built from meshes in code, its materials, and its interface (the play button
// and the star total over the map). Element paths for QA taps:
// "Canvas/SagaMapPanel/PlayButton", "Canvas/SagaMapPanel/StarsTotal".

namespace sh {
class World;
class Transform;
}  // namespace sh

namespace sh::game {

class SagaMap3DHandler;

// `templates` is the scene's inactive holder; without meshes (headless) the objects are built
// the same, with no renderers' meshes.
SagaMap3DHandler* BuildSagaMap(World& w, Transform* canvas, Transform* templates, bool withMeshes);

}  // namespace sh::game
