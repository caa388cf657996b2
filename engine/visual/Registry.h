#pragma once
// Live lists of enabled visual components, so the scene renderer reaches them without a
// search of every behaviour each frame. Components join in OnEnable and leave in OnDisable
// (and in their destructor, whatever happened before).

#include <vector>

namespace sh {

// Position in a registry; a copied component starts out of every list.
class RegistrySlot {
public:
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
    bool Listed() const { return index_ >= 0; }

private:
    template <typename T>
    friend class Registry;
    int index_ = -1;
};

// T provides `RegistrySlot& registrySlot()`.
template <typename T>
class Registry {
public:
    static const std::vector<T*>& Items() { return List(); }

    static void Add(T* item) {
        RegistrySlot& slot = item->registrySlot();
        if (slot.index_ >= 0) return;
        slot.index_ = static_cast<int>(List().size());
        List().push_back(item);
    }

    static void Remove(T* item) {
        RegistrySlot& slot = item->registrySlot();
        if (slot.index_ < 0) return;
        auto& list = List();
        T* last = list.back();
        list[static_cast<size_t>(slot.index_)] = last;
        last->registrySlot().index_ = slot.index_;
        list.pop_back();
        slot.index_ = -1;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace sh
