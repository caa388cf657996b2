#pragma once
// The points of a trail: the path a moving point left in the last `time` seconds, with the
// tail cut exactly at that age. No GameObject needed; TrailRenderer feeds it each frame.

#include <vector>

#include "engine/math/Math.h"

namespace sh {

class TrailRibbon {
public:
    struct Point {
        Vec3 position;
        float time = 0;  // when it was laid
    };

    // Seconds a point lives; zero or less empties the trail (and keeps it empty).
    float time = 1.0f;
    // A new point once the head has moved this far from the last one.
    float minVertexDistance = 0.1f;
    // While false no points are laid; those laid fade out as usual.
    bool emitting = true;

    // The head is at `head` at time `now`.
    void Update(Vec3 head, float now);
    void Clear();

    // Oldest first; the first may be older than `time` (the tail is cut inside its segment).
    const std::vector<Point>& points() const { return points_; }
    // The drawn path: the cut tail, the points, then the head; ages in 0..1 of `time`,
    // 0 at the head. Empty when there is nothing to draw.
    struct Sample {
        Vec3 position;
        float age = 0;
    };
    const std::vector<Sample>& Path() const { return path_; }
    float Length() const;

private:
    void BuildPath();

    std::vector<Point> points_;
    std::vector<Sample> path_;
    Vec3 head_;
    float now_ = 0;
    bool hasHead_ = false;
};

}  // namespace sh
