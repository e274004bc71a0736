/*
 * Keeps the banner's fields and derives from them what the view shows. They are written by
 * holders, through showGenericBanner and the setters, and by the network publisher, whose values
 * arrive on the main scheduler. A change of isShowBanner to false runs resetStore, so the flag is
 * settled before new texts are stored.
 */
#include "kit/ui/lumra_banner_store.h"

#include "kit/localized_string.h"
#include "rx/scheduler.h"

#include <QPointer>

#include <utility>

namespace kit {

LumraBannerStore::LumraBannerStore(bool isShowBanner, OptionalText title, OptionalText message,
                                   std::any error, Action retryAction, OptionalType type,
                                   NetworkAvailability& network, QObject* parent)
    : QObject(parent)
    , m_network(network)
{
    // The first value is not an assignment, so it runs no reset.
    if (isShowBanner)
        setIsShowBanner(true);
    // Connected first, so the reset has run before the other observers of the change hear of it.
    connect(this, &LumraBannerStore::isShowBannerChanged, this, [this] {
        if (!this->isShowBanner())
            resetStore();
    });
    setTitle(std::move(title));
    setMessage(std::move(message));
    setError(std::move(error));
    setRetryAction(std::move(retryAction));
    setType(type);

    QPointer<LumraBannerStore> weak(this);
    m_network.isNetworkAvailablePublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const std::optional<bool>& available) {
            if (!weak)
                return;
            // The value has three states. An empty optional is not equal to false, so an unknown
            // network takes the else branch and hides the banner just as a working one does.
            if (available == false) {
                weak->setIsShowBanner(true);
                weak->setTitle(LocalizedString::Error::no_network_detected_heading());
                weak->setMessage(LocalizedString::Error::no_network_detected_subtittle());
                // Even a handler that does nothing counts as an action: with no type set,
                // bannerData then picks retry rather than close.
                weak->setRetryAction([] {});
            } else {
                weak->setIsShowBanner(false);
            }
        })
        .storeIn(m_cancellables);
}

void LumraBannerStore::showGenericBanner(std::any error, Action retryAction, OptionalType type)
{
    setIsShowBanner(true);
    setTitle(std::nullopt);
    setMessage(std::nullopt);
    setError(std::move(error));
    setRetryAction(std::move(retryAction));
    setType(type);
}

void LumraBannerStore::resetStore()
{
    setTitle(std::nullopt);
    setMessage(std::nullopt);
    setRetryAction({});
    setType(std::nullopt);
}

void LumraBannerStore::handleBannerAction()
{
    // Works on a copy, so the action may reset the store while it runs.
    const Banner::BannerDataModel data = bannerData();
    if (data.buttonAction)
        data.buttonAction();
    // Asked after the action, so a change it causes counts. If the action itself hid the banner,
    // stayedUp is not emitted.
    if (m_network.isNetworkAvailable() == true)
        setIsShowBanner(false);
    else if (isShowBanner())
        Q_EMIT stayedUp();
}

Banner::BannerDataModel LumraBannerStore::bannerData() const
{
    Banner::BannerDataModel data;
    data.title = title().value_or(LocalizedString::Error::alert_generic_title());
    data.detail = message().value_or(LocalizedString::Error::alert_generic_message());
    // A type that was set wins over the derived one: close with an action stays close, and the
    // action still runs on a tap.
    data.type = type().value_or(retryAction() ? Banner::BannerType::retry : Banner::BannerType::close);
    data.buttonAction = retryAction();
    return data;
}

} // namespace kit
