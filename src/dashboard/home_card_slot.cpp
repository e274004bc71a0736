/*
 * Takes the services by move; the references inside them still point to objects owned elsewhere.
 */
#include "dashboard/home_card_slot.h"

namespace dashboard {

HomeCardSlot::HomeCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

HomeCardSlot::~HomeCardSlot() = default;

} // namespace dashboard
