#pragma once

#include "kit/ui/installed_singleton.h"
#include "model/disruption.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace backend {
class AnalyticsUseCase;
}
namespace kit {
class ModalPresenter;
}
namespace platform {
class UrlOpener;
}

namespace stops {

// The modal list of service disruptions: how it is asked for, and what its view does. QML reaches the
// actions as the singleton DisruptionAlerts, which the composition root installs.
class DisruptionAlerts : public QObject, public kit::InstalledSingleton<DisruptionAlerts> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // analytics, modals (through which the view closes itself) and the opener of its links must outlive it.
    DisruptionAlerts(backend::AnalyticsUseCase& analytics, kit::ModalPresenter& modals,
                     platform::UrlOpener& urlOpener, QObject* parent = nullptr);

    static QUrl view();
    // Sends the request for the list over the current screen, cross-dissolving. Without a title the
    // header reads the disruption-alerts text; without a subtitle it has one line.
    static void present(kit::ModalPresenter& modals, const platform::UrlOpener& urlOpener,
                        const std::optional<QString>& title, const std::optional<QString>& subtitle,
                        const QList<model::Disruption>& disruptions);
    // The entries as the view reads them: id, title (absent: undefined), description ("" when absent)
    // and link (undefined when absent or when nothing on the device opens it).
    static QVariantList entries(const QList<model::Disruption>& disruptions,
                                const platform::UrlOpener& urlOpener);

    // The OK button: the only way out.
    Q_INVOKABLE void dismiss() const;
    Q_INVOKABLE void openLink(const QUrl& url) const;
    Q_INVOKABLE void reportShown() const;

private:
    backend::AnalyticsUseCase& m_analytics;
    kit::ModalPresenter& m_modals;
    platform::UrlOpener& m_urlOpener;
};

} // namespace stops
