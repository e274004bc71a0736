/*
 * Moves the given Services into the host, which keeps them as a member.
 */
#include "dashboard/dashboard_card_host.h"

namespace dashboard {

DashboardCardHost::DashboardCardHost(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

DashboardCardHost::~DashboardCardHost() = default;

} // namespace dashboard
