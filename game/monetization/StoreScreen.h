#pragma once
// The store screen's own behaviour: opening and closing with the time spent in it, and the
// price labels of its product buttons, refreshed from the store's catalogue.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace sh {
class Text;
class GameObject;
}  // namespace sh

namespace sh::game {

// The price label of one product button: "USD 4.99" once the store knows the product, "BUY"
// in the player's language otherwise.
struct ProductCost {
    std::string productId;
    Text* text = nullptr;
};

// Writes every label's price, "USD 4.99", when the store is ready and knows its product;
// otherwise the language's "Buy" (a price the store never sent is not made up).
void WriteProductCosts(const std::vector<ProductCost>& costs);

class StoreScreen : public Behaviour {
public:
    GameObject* panel = nullptr;
    std::vector<ProductCost> _costTexts;
    int secondsOpen = 0;

    void IAPStoreOpened();
    void IAPStoreClosed();
    bool IsOpen() const;
    void SetIAPProductCost();

private:
    bool open_ = false;
};

}  // namespace sh::game
