#pragma once
// Greys out the weapons the hole is still too small for. Materials are shared per kind, so
// every weapon of a kind changes at once; the normal look comes back when the checker goes, so
// the grey never leaks into the next level or the finale. Only with the test setting
// `can_weapons_greyout` on and outside the tutorial level.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace sh {
class Material;
}

namespace sh::game {

struct WeaponMats {
    std::shared_ptr<Material> mat;
    Color activeColor = Color::White();
    Color inactiveColor{0.42f, 0.42f, 0.45f, 1.0f};
};

struct WeaponRefs {
    std::string weaponName;
    float minHoleSizeRequired = 0;
    std::vector<WeaponMats> weaponMats;
};

class WeaponSizeChecker : public Behaviour {
public:
    std::vector<WeaponRefs> _weaponRefs;

    WeaponSizeChecker() = default;
    WeaponSizeChecker(const WeaponSizeChecker&) = delete;

    void CheckWeaponStatus(float holeSize);
    void OnDestroy() override;
};

}  // namespace sh::game
