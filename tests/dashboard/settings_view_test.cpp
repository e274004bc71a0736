/*
 * Loads the settings page and the offer cards into a QML harness and checks what is drawn and what
 * taps and keys do. A SettingsPanel supplies the panel object that the page shows; the harness
 * finds items by name, clicks them and saves screenshots. Effects are read on both sides:
 * visibility, texts and colours from the items, requests and messenger calls from the recorders.
 * The appearance is application-wide state, so tests that change it hold an Appearance for as long
 * as the page is loaded.
 */
#include "dashboard/offer_discount_store.h"
#include "dashboard_fixture.h"
#include "kit/localized_string.h"
#include "kit/ui/kit_theme.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"
#include "support/wcag_contrast.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using dashboardtest::SettingsPanel;

namespace {

// The panel is not set here: the tests hand it over with each load, so one text serves all
// editions.
const QByteArray page = R"(
import QtQuick
import Lumra.Dashboard
SettingsPage {
    width: 390
    height: 844
    topInset: 20
}
)";

// Sets the shared theme for a scope and puts it back to light at the end, also when a fatal check
// leaves the test early. It must be a named variable, since a temporary would undo the change at
// once. It does not remember the earlier value, so two of them must not be nested.
struct Appearance {
    explicit Appearance(bool dark) { testsupport::appTheme().setIsDark(dark); }
    ~Appearance() { testsupport::appTheme().setIsDark(false); }
};

} // namespace

TEST(SettingsPage, EachEditionAndSignInStateInBothAppearances)
{
    struct Case {
        const char* name;
        const char* edition;
        bool signedIn;
        bool accountShown;
        int rows;
    };
    for (const Case& c :
         {Case{"main", "lumra", false, false, 3}, Case{"qorin-signed-out", "qorin", false, true, 4},
          Case{"vesk-signed-in", "vesk", true, true, 4}}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
            // Comes before the panel and the harness, so the page is loaded in the wanted
            // appearance and is gone before the theme is switched back.
            Appearance appearance(dark);
            SettingsPanel s(QString::fromLatin1(c.edition));
            if (c.signedIn)
                s.signIn();
            // The page gets a plain pointer to the panel. Declared after the panel, the harness is
            // destroyed first, so the page does not outlive the object it shows.
            testsupport::QmlHarness harness;
            ASSERT_TRUE(harness.loadData(page, {{"panel", QVariant::fromValue<QObject*>(s.panel.get())}}))
                << harness.errors().toStdString();
            // Hidden items are still found, so a null result is not the sign of a hidden block.
            // isVisible() also gives false when a parent is hidden, so it tells what the user
            // really sees.
            EXPECT_EQ(harness.find(u"settings-account"_qs)->isVisible(), c.accountShown);
            EXPECT_EQ(harness.find(u"settings-log-out-button"_qs)->isVisible(), c.accountShown && c.signedIn);
            EXPECT_EQ(harness.find(u"settings-sign-in-button"_qs)->isVisible(),
                      c.accountShown && !c.signedIn);
            // Row names count from 0: with three rows, row 2 must exist and row 3 must not.
            EXPECT_NE(harness.find(u"settings-about-row-"_qs + QString::number(c.rows - 1)), nullptr);
            EXPECT_EQ(harness.find(u"settings-about-row-"_qs + QString::number(c.rows)), nullptr);
            EXPECT_TRUE(harness.text(u"settings-version"_qs).startsWith(u'V'));
            EXPECT_EQ(harness.text(u"settings-device-identifier"_qs), s.panel->deviceIdentifier());
            // An empty result means that no picture was saved. The case and the appearance are in
            // the name, so the six pictures do not overwrite one another.
            EXPECT_FALSE(harness
                             .saveScreenshot(QStringLiteral("settings-") + QString::fromLatin1(c.name) +
                                             (dark ? u"-dark"_qs : u"-light"_qs))
                             .isEmpty());
        }
    }
}

// Our own drawings read as text does: each edition's logo lettering at 4.5:1 at least on the page.
TEST(SettingsPage, TheEditionLogoReadsOnThePageInBothAppearances)
{
    for (const char* edition : {"lumra", "qorin", "vesk"}) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(std::string(edition) + (dark ? " dark" : " light"));
            Appearance appearance(dark);
            SettingsPanel s(QString::fromLatin1(edition));
            testsupport::QmlHarness harness;
            ASSERT_TRUE(harness.loadData(page, {{"panel", QVariant::fromValue<QObject*>(s.panel.get())}}))
                << harness.errors().toStdString();
            QQuickItem* logo = harness.find(u"settings-logo"_qs);
            ASSERT_TRUE(logo);
            const QColor pageColour = harness.root()->property("color").value<QColor>();
            const QList<QColor> lettering =
                testsupport::drawingColours(logo->property("source").toUrl(), u"wordmark"_qs);
            // Needed because the loop below would pass on an empty list without having compared
            // anything.
            ASSERT_FALSE(lettering.isEmpty());
            // Each colour is held against the page by itself, so one pale letter fails even if the
            // others are strong.
            for (const QColor& colour : lettering)
                EXPECT_GE(testsupport::contrast(colour, pageColour), 4.5) << colour.name().toStdString();
        }
    }
}

TEST(SettingsPage, TapsReachThePanelAndTheBackButtonLeaves)
{
    SettingsPanel s(QStringLiteral("qorin"));
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(page, {{"panel", QVariant::fromValue<QObject*>(s.panel.get())}}))
        << harness.errors().toStdString();
    int backs = 0;
    // The signal is declared in QML and has no C++ member to point at, hence the text form of
    // connect. Leaving is modelled as deleting the page: the signal asks for the deletion, and the
    // deletion raises the counter.
    QObject::connect(harness.root(), SIGNAL(backRequested()), harness.root(), SLOT(deleteLater()));
    QObject::connect(harness.root(), &QObject::destroyed, [&] { ++backs; });

    ASSERT_TRUE(harness.click(u"settings-sign-in-button"_qs));
    EXPECT_EQ(s.signInRequests, QList<bool>{true});
    // Counted from 0, so this is the third row, which opens the help centre.
    ASSERT_TRUE(harness.click(u"settings-about-row-text-2"_qs));
    ASSERT_EQ(s.messaging.calls().size(), 1);
    EXPECT_EQ(s.messaging.calls()[0].operation, u"presentHelpCenter");

    ASSERT_TRUE(harness.click(u"settings-back-button"_qs));
    // deleteLater() merely posts an event. It is delivered here by hand, otherwise the page could
    // still exist and the counter still be 0. After this the root must not be used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(backs, 1);
}

TEST(OfferDiscountCell, ThreeCardsWithTheHairlineUnderTheLastAndLinksThatOpen)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance appearance(dark);
        dashboard::OfferDiscountStore store;
        testsupport::QmlHarness harness;
        // A small list stands in for the real one. It works out isLast from the index and writes
        // the tapped address to the root's "opened" property, where the test can read it.
        ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Kit
import Lumra.Dashboard
Rectangle {
    id: list
    property var offers: []
    property string opened
    width: 390
    height: 844
    color: Theme.colors.appSystemBackground
    Column {
        x: 16
        y: 16
        Repeater {
            model: list.offers
            delegate: OfferDiscountCell {
                required property var modelData
                required property int index
                offer: modelData
                isLast: index === list.offers.length - 1
                openOfferDiscountCallback: address => list.opened = address
            }
        }
    }
}
)",
                                     {{"offers", store.property("data")}}))
            << harness.errors().toStdString();
        EXPECT_FALSE(harness.find(u"offer-cell-offer_1-hairline"_qs)->isVisible());
        EXPECT_FALSE(harness.find(u"offer-cell-offer_2-hairline"_qs)->isVisible());
        EXPECT_TRUE(harness.find(u"offer-cell-offer_3-hairline"_qs)->isVisible());
        EXPECT_EQ(harness.text(u"offer-cell-offer_2-title"_qs), u"Top up your travel card");
        EXPECT_EQ(harness.find(u"offer-cell-offer_1-card"_qs)->height(), 217);

        ASSERT_TRUE(harness.click(u"offer-cell-offer_2-link"_qs));
        // Index 1 in the store is the card named offer_2.
        EXPECT_EQ(harness.root()->property("opened").toString(), store.data()[1].sharingLink);

        // The pictures are drawn off the main thread, once, at the card's size.
        for (const char* id : {"offer_1", "offer_2", "offer_3"}) {
            for (const auto& [part, size] :
                 {std::pair{"banner", QSize(716, 296)}, std::pair{"logo", QSize(74, 74)}}) {
                const QString name = u"offer-cell-%1-%2"_qs.arg(QLatin1String(id), QLatin1String(part));
                // Status 1 is Image.Ready. Loading goes on in the background, so the test waits up
                // to five seconds; a picture that fails never gets there and lets the wait run
                // out.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return harness.property(name, "status").toInt() == 1; }, 5000))
                    << name.toStdString();
                // The size asked of the decoder, not the size on screen, so it shows that pictures
                // are not decoded larger than wanted.
                EXPECT_EQ(harness.property(name, "sourceSize").toSize(), size) << name.toStdString();
            }
        }
        EXPECT_FALSE(harness.saveScreenshot(dark ? u"offers-dark"_qs : u"offers-light"_qs).isEmpty());
    }
}

// Logging out from the open page and signing in again from it: the account block follows each time.
TEST(SettingsPage, TheAccountBlockSwitchesWhileThePageIsOpen)
{
    SettingsPanel s(QStringLiteral("qorin"));
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(page, {{"panel", QVariant::fromValue<QObject*>(s.panel.get())}}))
        << harness.errors().toStdString();
    // Also checks that exactly one of the two buttons is visible, so a return of false means that
    // sign-in is shown and not that both are missing.
    auto signedInShown = [&] {
        const bool logOut = harness.find(u"settings-log-out-button"_qs)->isVisible();
        const bool signIn = harness.find(u"settings-sign-in-button"_qs)->isVisible();
        EXPECT_NE(logOut, signIn);
        return logOut;
    };
    EXPECT_FALSE(signedInShown());
    // The second round starts from what a log-out left behind, so a page that follows the first
    // change alone would fail.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.signIn();
        EXPECT_TRUE(signedInShown());
        EXPECT_EQ(harness.text(u"settings-account-text"_qs),
                  kit::LocalizedString::Settings::signin_incentive_logged_in());
        // Logs out directly, without the question that requestLogOut() puts first. The page is
        // read at once afterwards, so it has to follow without a reload.
        s.panel->logOut();
        EXPECT_FALSE(signedInShown());
        EXPECT_EQ(harness.text(u"settings-account-text"_qs),
                  kit::LocalizedString::Settings::signin_incentive());
    }
}

// Tab reaches the page's controls in reading order, Return presses the one with the focus, and Escape
// leaves the page as its back button does.
TEST(SettingsPage, TheKeyboardReachesAndPressesItsControlsAndEscapeLeaves)
{
    SettingsPanel s(QStringLiteral("qorin"));
    s.signIn();
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(page, {{"panel", QVariant::fromValue<QObject*>(s.panel.get())}}))
        << harness.errors().toStdString();
    int backs = 0;
    QObject::connect(harness.root(), SIGNAL(backRequested()), harness.root(), SLOT(deleteLater()));
    QObject::connect(harness.root(), &QObject::destroyed, [&] { ++backs; });
    // Keys go to the item with active focus, so the window is activated and the focus put on the
    // page itself, from where Tab starts.
    harness.window()->requestActivate();
    qobject_cast<QQuickItem*>(harness.root())->forceActiveFocus();

    // Accessible is an attached property, so its name is resolved in the item's own QML context.
    // With nothing focused the result is an empty string, which matches no control.
    auto focusedName = [&] {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? QQmlProperty(item, u"Accessible.name"_qs, qmlContext(item)).read().toString()
                    : QString();
    };
    // Tab on until the first about row; the deactivation control comes before it.
    QStringList reached;
    // At most eight steps, so a row that cannot be reached ends in the failed check below, with
    // the names passed on the way, and not in an endless loop.
    for (int i = 0; i < 8 && !focusedName().startsWith(kit::LocalizedString::Settings::terms()); ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        reached.append(focusedName());
    }
    EXPECT_TRUE(reached.contains(kit::LocalizedString::Settings::deactivate_account()))
        << reached.join(", ").toStdString();
    ASSERT_EQ(focusedName(), kit::LocalizedString::Settings::terms()) << reached.join(", ").toStdString();
    EXPECT_FALSE(harness.saveScreenshot(u"settings-focus-ring"_qs).isEmpty());
    // Two more steps: from the terms past the privacy row to the help row.
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), kit::LocalizedString::Settings::faq());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_EQ(s.messaging.calls().size(), 1);
    EXPECT_EQ(s.messaging.calls()[0].operation, u"presentHelpCenter");

    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // Escape takes the same way out as the back button, so the posted deletion has to be delivered
    // here too before the counter is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(backs, 1);
}
