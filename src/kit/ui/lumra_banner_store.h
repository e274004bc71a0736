#pragma once

#include "kit/ui/banner_data_model.h"
#include "kit/ui/banner_type.h"
#include "kit/ui/network_availability.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <any>
#include <functional>
#include <optional>

namespace kit {

// The state of the app's error banner. Holders show the generic banner or clear it; the store shows
// the offline banner by itself while the network is down and hides any banner when it comes back.
// Assigning false to isShowBanner (also from a view) resets the texts, action and type.
class LumraBannerStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Banner stores are made by their holders")
    RX_PROPERTY(bool, isShowBanner, setIsShowBanner, false)
    Q_PROPERTY(kit::Banner::BannerDataModel bannerData READ bannerData NOTIFY bannerDataChanged)

public:
    using Action = std::function<void()>;
    using OptionalText = std::optional<QString>;
    using OptionalType = std::optional<Banner::BannerType>;

    // The network must outlive the store.
    LumraBannerStore(bool isShowBanner, OptionalText title, OptionalText message, std::any error,
                     Action retryAction, OptionalType type, NetworkAvailability& network,
                     QObject* parent = nullptr);

    // Shows the generic texts with the given button.
    void showGenericBanner(std::any error, Action retryAction, OptionalType type);
    // Clears title, message, action and type; leaves isShowBanner and error as they are.
    void resetStore();

    // The store's texts, or the generic ones; its type, or retry with an action and close without.
    Banner::BannerDataModel bannerData() const;
    // The banner's button: runs the action, then hides the banner only while the network is known up;
    // a banner that stays up says so (stayedUp), so the tap is not met with nothing.
    Q_INVOKABLE void handleBannerAction();

Q_SIGNALS:
    // After any field the banner shows has changed.
    void bannerDataChanged();
    // The button was tapped and the banner stays up: still offline, or not yet known to be online.
    void stayedUp();

    RX_PUBLISHED_NOTIFY(OptionalText, title, setTitle, bannerDataChanged)
    RX_PUBLISHED_NOTIFY(OptionalText, message, setMessage, bannerDataChanged)
    RX_PUBLISHED_NOTIFY(Action, retryAction, setRetryAction, bannerDataChanged)
    RX_PUBLISHED(std::any, error, setError)
    RX_PUBLISHED_NOTIFY(OptionalType, type, setType, bannerDataChanged)

private:
    NetworkAvailability& m_network;
    rx::CancellableSet m_cancellables;
};

} // namespace kit
