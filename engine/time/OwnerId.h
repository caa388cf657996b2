#pragma once
// Who scheduled a call or started a routine: the object model gives every behaviour an id and
// cancels everything under it when the behaviour is destroyed.

#include <cstdint>

namespace sh {

using OwnerId = uint64_t;

}  // namespace sh
