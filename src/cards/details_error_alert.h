#pragma once

#include "backend/backend_error.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/lumra_banner_store.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace cards {

// What a details card shows when its details fail to load. A cancelled request means the app is too
// old for the backend: the update alert, whose retry fetches the details again while the store is
// there. Anything else: the generic banner, with the given retry or else that same fetch; an answer
// refused for its size would be refused again, so its banner only closes. Returns whether the banner
// was shown.
template <class Store>
bool showDetailsError(const backend::BackendError& error, Store& store, kit::LumraAlert& alerts,
                      kit::LumraBannerStore& banners, std::function<void()> retry = {})
{
    QPointer<Store> weak(&store);
    const auto refetch = [weak] {
        if (weak)
            weak->fetchDetails();
    };
    if (error.isCancelledURLError()) {
        alerts.appUpdateAlert(kit::LumraAlert::LumraAlertId::poiDetailsCard, refetch, false);
        return false;
    }
    kit::LumraBannerStore::Action action = retry ? std::move(retry) : std::function<void()>(refetch);
    if (error.isAnswerTooLarge())
        action = {};
    banners.showGenericBanner(error, std::move(action), std::nullopt);
    return true;
}

} // namespace cards
