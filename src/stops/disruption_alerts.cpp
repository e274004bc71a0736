/*
 * Asks for the disruption list as a modal and serves as the action object its view calls back.
 * Presenting packs the header texts, the converted entries and a pointer to this object into one
 * request, sent to the modal presenter. Closing goes through the same presenter, while links go to
 * the URL opener and the screen report to analytics. The object keeps no state between calls.
 */
#include "stops/disruption_alerts.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "kit/ui/modal_presenter.h"
#include "platform/url_opener.h"

#include <QVariantMap>

namespace stops {

DisruptionAlerts::DisruptionAlerts(backend::AnalyticsUseCase& analytics, kit::ModalPresenter& modals,
                                   platform::UrlOpener& urlOpener, QObject* parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_modals(modals)
    , m_urlOpener(urlOpener)
{
}

QUrl DisruptionAlerts::view()
{
    return QUrl(u"qrc:/Lumra/Stops/DisruptionAlertsView.qml"_qs);
}

void DisruptionAlerts::present(const std::optional<QString>& title, const std::optional<QString>& subtitle,
                               const QList<model::Disruption>& disruptions) const
{
    kit::Modal modal;
    modal.view = view();
    // The default title replaces only an absent one; a present but empty title is passed on as it
    // is. The const_cast is needed because this method is const while the variant carries a plain
    // QObject pointer.
    modal.viewProperties = {
        {u"title"_qs, title.value_or(kit::LocalizedString::Disruptions::disruption_alerts())},
        {u"subtitle"_qs, subtitle ? QVariant(*subtitle) : QVariant()},
        {u"disruptions"_qs, entries(disruptions, m_urlOpener)},
        // The view calls these back; it goes before they do.
        {u"actions"_qs, QVariant::fromValue<QObject*>(const_cast<DisruptionAlerts*>(this))},
    };
    modal.presentationStyle = kit::Modal::PresentationStyle::overCurrentContext;
    modal.transitionStyle = kit::Modal::TransitionStyle::crossDissolve;
    m_modals.presentModalPublisher().send(modal);
}

QVariantList DisruptionAlerts::entries(const QList<model::Disruption>& disruptions,
                                       const platform::UrlOpener& urlOpener)
{
    QVariantList list;
    // Each disruption gives one entry, in the given order, even when its link is left out. With an
    // address that can't be opened, the id, title and description stay and only the link is
    // undefined.
    for (const auto& d : disruptions) {
        // The address is tested for presence first, since reading an absent one would be undefined
        // behaviour.
        const bool opens = d.url && urlOpener.canOpenUrl(*d.url);
        list.append(QVariantMap{
            {u"id"_qs, d.id},
            {u"title"_qs, d.title ? QVariant(*d.title) : QVariant()},
            {u"description"_qs, d.description.value_or(QString())},
            {u"link"_qs, opens ? QVariant(*d.url) : QVariant()},
        });
    }
    return list;
}

void DisruptionAlerts::dismiss() const
{
    // This only sends a request; the presenter decides how the modal closes.
    m_modals.dismissModalPublisher().send(rx::Unit{});
}

void DisruptionAlerts::openLink(const QUrl& url) const
{
    m_urlOpener.openUrl(url);
}

void DisruptionAlerts::reportShown() const
{
    using Names = backend::AnalyticsConstants;
    m_analytics.trackState(Names::value(Names::ScreenName::disruptionHome),
                           backend::AnalyticsUseCase::StateData());
}

} // namespace stops
