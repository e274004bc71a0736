#pragma once

#include <memory>
#include <vector>

namespace cards {

// What a card family's factory keeps of the stores it has made: the card store holds each by the
// interface declared here, and the family's slot asks the factory for the store behind it, as the
// family made it. Only live stores are kept, weakly: the card store and the slots own them.
template <class Interface, class Concrete>
class MadeStores {
public:
    // Keeps the new store in mind and hands it out as the card store holds it.
    std::shared_ptr<Interface> handOut(const std::shared_ptr<Concrete>& store)
    {
        std::erase_if(m_made, [](const std::weak_ptr<Concrete>& made) { return made.expired(); });
        if (store)
            m_made.push_back(store);
        return store;
    }

    // The store behind held while it lives, when this factory made it; null for any other.
    std::shared_ptr<Concrete> find(const Interface* held) const
    {
        if (!held)
            return nullptr;
        for (const auto& made : m_made) {
            if (auto store = made.lock(); store && static_cast<const Interface*>(store.get()) == held)
                return store;
        }
        return nullptr;
    }

private:
    std::vector<std::weak_ptr<Concrete>> m_made;
};

} // namespace cards
