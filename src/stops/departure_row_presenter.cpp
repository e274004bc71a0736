/*
 * Turns a departure into the texts, title size and status name of its row, and opens its
 * disruption alerts. The functions that take a pointer to the list item accept null and then give
 * a neutral value or do nothing. The others hold the rules for wording and size, and work on
 * values that are already there. Only viewAlert acts on anything outside: it presents the alerts
 * and then records the tap.
 */
#include "stops/departure_row_presenter.h"

#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "stops/disruption_alerts.h"

namespace stops {

DepartureRowPresenter::DepartureRowPresenter(backend::AnalyticsUseCase& analytics,
                                             const DisruptionAlerts& disruptions, QObject* parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_disruptions(disruptions)
{
}

QString DepartureRowPresenter::platformDirection(const std::optional<QString>& area,
                                                 const std::optional<QString>& description)
{
    // The bullet appears only between two present parts. Presence is what counts, not content: an
    // empty but present area still gets the bullet.
    if (area && description)
        return *area + u" \u2022 "_qs + *description;
    // At most one part is present here: the area if there is one, else the description, else an
    // empty text.
    return area.value_or(description.value_or(QString()));
}

QString DepartureRowPresenter::accessibilityText(bool departingNow, bool hasDeparted, bool departingLater,
                                                 const QString& title, const QString& subtitle)
{
    // The flags are tried in this order and the first that holds decides. Departing now therefore
    // wins over the other two, and its phrase stands alone, without title or subtitle.
    if (departingNow)
        return kit::LocalizedString::Departure::departing_now();
    if (hasDeparted)
        return title + u' ' + subtitle;
    // An empty subtitle is left out, so that the text does not end in a blank.
    if (departingLater)
        return subtitle.isEmpty() ? title : title + u' ' + subtitle;
    // With no flag set the departure is still being counted down, so the title and subtitle follow
    // the "departing in" phrase.
    return kit::LocalizedString::Departure::departing_in() + u' ' + title + u' ' + subtitle;
}

QString DepartureRowPresenter::alertsButtonText(int count)
{
    // A count of 3 gives the alerts word followed by " (3)"; viewAlert also sends this text with
    // its analytics event.
    return kit::LocalizedString::Disruptions::alerts() + u" ("_qs + QString::number(count) + u')';
}

QString DepartureRowPresenter::alertsSubtitle(const ScheduledDepartureListItem& departure)
{
    return departure.route().name + u'\n' + kit::LocalizedString::Departure::scheduled_at() + u' ' +
           departure.scheduledDepartureTime();
}

int DepartureRowPresenter::titleFontSize(bool hasDeparted, bool departingNow, bool departingLater)
{
    // Tested first, so a departed row gets the smallest size whatever the other flags say; the
    // largest, 26, is left for a row with no flag set.
    if (hasDeparted)
        return 16;
    return departingNow || departingLater ? 22 : 26;
}

QString DepartureRowPresenter::platformDirection(ScheduledDepartureListItem* departure) const
{
    return departure ? platformDirection(departure->departureArea(), departure->routeDescription())
                     : QString();
}

QString DepartureRowPresenter::onScheduleName(ScheduledDepartureListItem* departure) const
{
    // A row without a departure gets the same name as a punctual one, so callers need no case for
    // null.
    if (!departure)
        return u"onSchedule"_qs;
    switch (departure->onSchedule()) {
    case ScheduledDepartureListItem::OnSchedule::early:
        return u"early"_qs;
    case ScheduledDepartureListItem::OnSchedule::delayed:
        return u"delayed"_qs;
    // Leaves the switch for the shared return below. With no default label, compilers can warn
    // when an enumerator is added and not handled here.
    case ScheduledDepartureListItem::OnSchedule::onSchedule:
        break;
    }
    return u"onSchedule"_qs;
}

QString DepartureRowPresenter::scheduledAtText(ScheduledDepartureListItem* departure) const
{
    return departure
               ? kit::LocalizedString::Departure::scheduled_at() + u' ' + departure->scheduledDepartureTime()
               : QString();
}

void DepartureRowPresenter::viewAlert(ScheduledDepartureListItem* departure) const
{
    if (!departure)
        return;
    m_disruptions.present(kit::LocalizedString::Disruptions::alerts(), alertsSubtitle(*departure),
                          departure->disruptions());
    // The event carries the button's text with its count, not the title given to the alerts above.
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::alerts_tapped,
                                     alertsButtonText(departure->disruptionCount()));
}

} // namespace stops
