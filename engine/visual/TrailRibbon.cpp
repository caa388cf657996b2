/*
 * Keeps the trail of a moving point as timed points and turns them into the path to draw. Update
 * stores the head, lays and drops points, then lets BuildPath cut the tail and add the live head.
 * Times passed to Update are expected to grow, since ages are measured from the latest one.
 */
#include "engine/visual/TrailRibbon.h"

#include <algorithm>

namespace sh {

void TrailRibbon::Clear() {
    points_.clear();
    path_.clear();
    hasHead_ = false;
}

void TrailRibbon::Update(Vec3 head, float now) {
    head_ = head;
    now_ = now;
    hasHead_ = true;
    // Written as a negation so that NaN empties the trail too; ages are divided by this time
    // further down.
    if (!(time > 0)) {
        Clear();
        return;
    }
    if (emitting) {
        const float minSq = minVertexDistance * minVertexDistance;
        if (points_.empty() || (head - points_.back().position).LengthSq() >= minSq)
            points_.push_back({head, now});
    }
    // Keep one point older than `time` so the tail can be cut inside its segment.
    size_t drop = 0;
    while (drop + 1 < points_.size() && now - points_[drop + 1].time >= time) ++drop;
    // With a lifetime of 1 and points laid at 0, 0.4 and 0.9, at time 1.5 the first goes and the
    // one from 0.4 stays as the far end of the tail's segment.
    if (drop) points_.erase(points_.begin(), points_.begin() + long(drop));
    // While emitting, a lone old point stays as the place the next segment starts from.
    if (points_.size() == 1 && now - points_[0].time >= time && !emitting) points_.clear();
    BuildPath();
}

void TrailRibbon::BuildPath() {
    path_.clear();
    if (points_.empty()) return;
    auto ageOf = [this](float t) { return Clamp01((now_ - t) / time); };
    // Stored points, then the live head while emitting.
    const size_t n = points_.size();
    const bool withHead = emitting && hasHead_ && (head_ - points_.back().position).LengthSq() > 1e-12f;
    auto at = [&](size_t i) -> Point { return i < n ? points_[i] : Point{head_, now_}; };
    const size_t count = n + (withHead ? 1 : 0);
    if (count < 2) return;
    size_t first = 0;
    const Point p0 = at(0), p1 = at(1);
    if (now_ - p0.time > time) {
        // Cut the tail where the age is exactly `time`.
        const float span = p1.time - p0.time;
        // For those points f is (1.5 - 1 - 0.4) / 0.5 = 0.2, a fifth of the way to the point laid
        // at 0.9.
        const float f = span > 0 ? Clamp01((now_ - time - p0.time) / span) : 1.0f;
        path_.push_back({Lerp(p0.position, p1.position, f), 1.0f});
        first = 1;
    }
    for (size_t i = first; i < count; ++i) {
        const Point p = at(i);
        path_.push_back({p.position, ageOf(p.time)});
    }
    if (path_.size() < 2) path_.clear();
}

float TrailRibbon::Length() const {
    float length = 0;
    for (size_t i = 1; i < path_.size(); ++i) length += Distance(path_[i - 1].position, path_[i].position);
    return length;
}

}  // namespace sh
