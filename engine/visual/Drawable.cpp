/*
 * Takes a drawable out of the registry when it is destroyed.
 */
#include "engine/visual/Drawable.h"

namespace sh {

Drawable::~Drawable() {
    Registry<Drawable>::Remove(this);
}

}  // namespace sh
