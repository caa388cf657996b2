/*
 * Fills one decoration slot: Show looks up the image and transform through Find, then switches the
 * object on with its picture, or off when there is none.
 */
#include "game/flatsaga/SagaMapBgItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace sh::game {

void SagaMapBgItem::Find() {
    if (!image) image = gameObject()->GetComponent<Image>();
    if (!transform_) transform_ = transform();
}

void SagaMapBgItem::Show(SpriteRef sprite, bool flipX, float scale) {
    Find();
    if (!sprite) {
        gameObject()->SetActive(false);
        return;
    }
    // Switched on again here because an earlier call without a sprite may have hidden the object.
    gameObject()->SetActive(true);
    if (image) {
        image->sprite = std::move(sprite);
        image->flipX = flipX;
    }
    if (transform_) transform_->SetLocalScale(Vec3(scale, scale, 1));
}

}  // namespace sh::game
