#pragma once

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

// The modal list of service disruptions: how it is asked for, and what its view does. Its view gets
// the actions with the request.
class DisruptionAlerts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    // analytics, modals (through which the view closes itself) and the opener of its links must outlive it.
    DisruptionAlerts(backend::AnalyticsUseCase& analytics, kit::ModalPresenter& modals,
                     platform::UrlOpener& urlOpener, QObject* parent = nullptr);

    static QUrl view();
    // Sends the request for the list over the current screen, cross-dissolving, with these actions for
    // its view. Without a title the header reads the disruption-alerts text; without a subtitle it has
    // one line.
    void present(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                 const QList<model::Disruption>& disruptions) const;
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
