#include "app_under_test.h"
#include "drawn_map.h"
#include "figures.h"
#include "first_steps.h"
#include "scenario.h"

#include "support/drawn_scene.h"

#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace scenarios {
namespace {

// The filter chips over the map, named by their filter, from left to right.
QStringList filterChips(const Scenario& scenario)
{
    QStringList names;
    for (QQuickItem* chip : scenario.itemsFromLeft(QRegularExpression(QStringLiteral("filter-chip-[a-z_]+"))))
        names.append(chip->objectName().mid(int(qstrlen("filter-chip-"))));
    return names;
}

// The map of the edition's city: a map is shown, centred within a few kilometres of the city's centre,
// and, when asked for, with stop markers drawn.
bool showsTheCity(const AppUnderTest& app, bool withStops)
{
    const DrawnMap map(app.window());
    const auto metres = map.metresFromCentreTo(app.cityLatitude(), app.cityLongitude());
    return map.isShown() && metres && *metres < 3000 && (!withStops || map.stopMarkers() > 0);
}

// The topmost departure row of the stop card that a finger can take (a departed row takes no taps): named
// "departure-<id>", it carries its departure (its parts are named "departure-<part>").
QQuickItem* departureRow(const Scenario& scenario)
{
    const QList<QQuickItem*> rows = scenario.tappable(QRegularExpression(QStringLiteral("departure-.+")));
    const auto row = std::find_if(rows.begin(), rows.end(), [](const QQuickItem* row) {
        return row->metaObject()->indexOfProperty("scheduledDeparture") >= 0;
    });
    return row == rows.end() ? nullptr : *row;
}

// The text of a row's part.
QString partText(const QQuickItem& row, const char* part)
{
    const QQuickItem* child =
        testsupport::findItem(const_cast<QQuickItem*>(&row), QString::fromLatin1(part), true);
    return child ? child->property("text").toString() : QString();
}

// Whether the web page in the sheet is drawn: its area on the window holds more than one flat colour
// (the engine's empty view, or a sheet with nothing in it, is one).
bool webPageDrawn(const Scenario& scenario)
{
    const QQuickItem* page = scenario.item(QStringLiteral("web-view-page"));
    if (!page || !page->isVisible() || page->width() < 1 || page->height() < 1)
        return false;
    const QImage frame = scenario.window()->grabWindow();
    const qreal ratio = frame.devicePixelRatio();
    const QRect area = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()))
                           .toAlignedRect()
                           .intersected(QRect(QPoint(), frame.deviceIndependentSize().toSize()));
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom() && colours.size() < 3; y += 4)
        for (int x = area.left(); x < area.right() && colours.size() < 3; x += 4)
            colours.insert(frame.pixel(QPoint(int(x * ratio), int(y * ratio))));
    return colours.size() >= 3;
}

const QString theCity = QStringLiteral("a map centred within 3 km of the city's centre");
const QString theCityWithStops = theCity + QStringLiteral(" with stop markers drawn");

// A new user of the main edition: the walkthrough, continue as a guest, the map of the city with its stops.
TEST(Scenario, ANewUserOfTheMainEditionReachesTheCityAndAStopsDepartures)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("main-new-user"), [&app] { return app.window(); });
    // On the real window, taps and typing come through the X server as a mouse's and a keyboard's do.
    s.setInputThroughX(true);

    // The walkthrough, then the choice between signing in and continuing as a guest.
    ASSERT_TRUE(continueAsNewGuest(s));

    // The map opens on the city with its stops, under the edition's filters.
    ASSERT_TRUE(
        s.waitUntil("the city with its stops", theCityWithStops, [&] { return showsTheCity(app, true); }));
    ASSERT_TRUE(s.waitUntil("the filters", "the filter chips public transport, cycling, parking", [&] {
        return filterChips(s) == QStringList{"public_transport", "cycling", "parking"};
    })) << filterChips(s).join(", ").toStdString();
    ASSERT_TRUE(s.see("the home card", "dashboard-search-bar"));
    ASSERT_TRUE(s.hear("a screen reader on the map"));

    // The settings, over the map, and back.
    ASSERT_TRUE(s.tap("the settings", "map-settings-button"));
    ASSERT_TRUE(s.see("the settings panel", "settings-version"));
    ASSERT_TRUE(s.hear("a screen reader on the settings"));
    // Each web page of the settings opens in its sheet, from the sample backend, and closes again.
    const char* pages[][2] = {{"settings-about-row-text-0", "Terms of use"},
                              {"settings-about-row-text-1", "Privacy notice"},
                              {"settings-about-row-text-2", "Frequently asked questions"}};
    for (const auto& [row, title] : pages) {
        ASSERT_TRUE(s.tap(QStringLiteral("open ") + title, row));
        ASSERT_TRUE(s.waitUntil(QStringLiteral("the page ") + title,
                                QStringLiteral("its page loaded in the sheet"), [&, title = title] {
                                    const QQuickItem* page = s.item("web-view-page");
                                    return page && page->isVisible() &&
                                           page->property("title").toString() == title &&
                                           !page->property("loading").toBool() &&
                                           !s.item("web-view-load-failed")->isVisible() && webPageDrawn(s);
                                }));
        ASSERT_TRUE(s.see("the page's bar", "web-view-title"));
        if (QLatin1String(title) == QLatin1String("Terms of use")) {
            ASSERT_TRUE(s.hear("a screen reader on the Terms sheet"));
        }
        ASSERT_TRUE(s.tap(QStringLiteral("close ") + title, "web-view-close-button"));
        ASSERT_TRUE(
            s.waitUntil("the settings again", "no web-page sheet", [&] { return !s.item("web-view-page"); }));
    }
    ASSERT_TRUE(s.tap("back to the map", "settings-back-button"));
    ASSERT_TRUE(s.waitUntil("the map again", "the settings panel gone from the screen", [&] {
        const QQuickItem* panel = s.item(QStringLiteral("settings-version"));
        return !panel || !panel->isVisible() || panel->mapToScene(QPointF()).y() >= panel->window()->height();
    }));

    // A stop on the map: its card, its departures counting down, one departure's timetable, and home.
    ASSERT_TRUE(openAStop(s));
    ASSERT_TRUE(s.waitUntil("its departures", "a departure row counting down", [&] {
        const QQuickItem* row = departureRow(s);
        return row && !partText(*row, "departure-departing-in-title").isEmpty();
    }));
    ASSERT_TRUE(s.hear("a screen reader on the stop's card"));
    // Chosen as the finger goes down: on a busy machine the list may have moved since it was heard.
    ASSERT_TRUE(s.tapAt("open a departure", "a departure row counting down", [&]() -> std::optional<QPointF> {
        const QQuickItem* row = departureRow(s);
        if (!row)
            return std::nullopt;
        // The middle of what shows of it, as a finger aims.
        return testsupport::DrawnScene(*s.window()).find(row)->rect.center();
    }));
    ASSERT_TRUE(s.waitUntil("its timetable", "the timetable list with its stops", [&] {
        return s.item("timetable-list") && s.item("timetable-list")->isVisible() &&
               s.property("timetable-list", "count").toInt() > 0;
    }));
    ASSERT_TRUE(s.hear("a screen reader on the timetable"));
    ASSERT_TRUE(s.tap("back to the stop", "card-close-button"));
    // The list again: the departure opened may since have left it.
    ASSERT_TRUE(s.waitUntil("the stop's departures again", "a departure row on the card",
                            [&] { return departureRow(s) != nullptr; }));
    ASSERT_TRUE(s.tap("close the card", "card-close-button"));
    ASSERT_TRUE(s.waitUntil("home again", "the home card and no stop card", [&] {
        const QQuickItem* searchBar = s.item("dashboard-search-bar");
        if (s.item("stop-card") || !searchBar || !searchBar->isVisible())
            return false;
        // Slid back in: its search bar whole inside the window.
        const QRectF bar = searchBar->mapRectToScene(QRectF(0, 0, searchBar->width(), searchBar->height()));
        return bar.top() >= 0 && bar.bottom() <= searchBar->window()->height();
    }));

    // A pin dropped on the map by a long press: its card.
    ASSERT_TRUE(s.longPress("drop a pin", "map-slot-map"));
    ASSERT_TRUE(s.see("the dropped pin's card", "dropped-pin-card-title"));
    ASSERT_TRUE(s.hear("a screen reader on the dropped pin's card"));
    ASSERT_TRUE(s.tap("close the pin's card", "dropped-pin-card-close"));

    Figures::reportResidentMemory(QStringLiteral("main-new-user"),
                                  QStringLiteral("resident memory after the scenario"));
}

// The other editions: their own splash and first screens, then the map of their city under their first
// filter, the filters in their order, and the city's stops.
struct EditionStart {
    const char* edition;
    // What follows the splash, and whether it is the choice of signing in or continuing as a guest.
    const char* firstScreen;
    bool asksForGuest;
    QStringList filters;
};

void PrintTo(const EditionStart& start, std::ostream* out)
{
    *out << start.edition;
}

class OtherEdition : public ::testing::TestWithParam<EditionStart> {};

TEST_P(OtherEdition, StartsWithItsSplashAndFirstScreensAndOpensOnItsCity)
{
    const EditionStart& edition = GetParam();
    AppUnderTest app(QString::fromLatin1(edition.edition));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QString::fromLatin1(edition.edition) + QStringLiteral("-start"),
               [&app] { return app.window(); });

    ASSERT_TRUE(s.waitUntil("splash", "the edition's animated splash drawn on a frame",
                            [&] { return app.drewSplash(); }));
    ASSERT_TRUE(s.see("first screen", edition.firstScreen));
    if (edition.asksForGuest) {
        ASSERT_TRUE(s.tap("continue as guest", "continue-as-guest-button"));
    }
    ASSERT_TRUE(s.waitUntil("the city", theCity, [&] { return showsTheCity(app, false); }));
    ASSERT_TRUE(s.waitUntil("the filters", "the filter chips " + edition.filters.join(", "), [&] {
        return filterChips(s) == edition.filters;
    })) << filterChips(s).join(", ").toStdString();
    // The first filter is the one shown; the stops are public transport's.
    if (edition.filters.first() != QLatin1String("public_transport")) {
        ASSERT_TRUE(s.tap("public transport", "filter-chip-public_transport"));
    }
    ASSERT_TRUE(s.waitUntil("the city's stops", theCityWithStops, [&] { return showsTheCity(app, true); }));
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, OtherEdition,
    ::testing::Values(
        EditionStart{"qorin", "user-onboarding-view", true, {"cycling", "public_transport", "parking"}},
        EditionStart{"vesk", "placeholder-loading-vesk", false, {"public_transport", "cycling", "parking"}}),
    [](const auto& info) { return std::string(info.param.edition); });

} // namespace
} // namespace scenarios
