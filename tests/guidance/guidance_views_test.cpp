#include "backend/lumra_location_manager.h"
#include "cards/card_drag.h"
#include "guidance/turn_by_turn_direction_rows.h"
#include "guidance/turn_by_turn_navigation_view_state.h"
#include "guidance/turn_by_turn_top_overlay_state.h"
#include "guidance/turn_by_turn_view_representable.h"
#include "guidance_fixture.h"
#include "kit/ui/kit_theme.h"
#include "platform/scripted_location_source.h"
#include "support/keyboard_walk.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"
#include "support/wcag_contrast.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace guidance_test;

namespace {

// The guidance views offscreen on the virtual loop, over a running guidance whose map takes its
// positions from scripted sources.
class GuidanceViewTest : public GuidanceFixture {
protected:
    ~GuidanceViewTest() override
    {
        delete harness.root();
        settle();
        testsupport::appTheme().setIsDark(false);
    }

    bool loadQml(const QByteArray& qml, const QVariantMap& properties)
    {
        const bool loaded = harness.loadData(qml, properties);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded) {
            harness.window()->resize(390, 844);
            qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(390, 844));
            paintWindow();
        }
        settle();
        return loaded;
    }
    // The guidance screen of the running guidance; its end action records what it was given.
    bool loadScreen()
    {
        const bool loaded = loadQml(R"(
            import QtQuick
            import Lumra.Guidance
            TurnByTurnNavigationView {
                property var ended: []
                safeAreaTop: 20
                endAction: finished => ended = ended.concat([finished])
            })",
                                    {{"store", QVariant::fromValue<QObject*>(store.get())},
                                     {"viewState", QVariant::fromValue<QObject*>(&viewState)},
                                     {"mapServices", QVariant::fromValue<QObject*>(&mapServices)}});
        return loaded;
    }
    bool loadSheet(guidance::FeedbackReasonSubmissionViewStore& form)
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Guidance
            EndOfTripFeedbackView {
                property int closed: 0
                closeAction: () => closed++
            })",
                       {{"feedbackStore", QVariant::fromValue<QObject*>(&form)}});
    }
    void paintWindow()
    {
        harness.window()->setColor(
            testsupport::appTheme().colors()->value(QStringLiteral("appSystemBackground")).value<QColor>());
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            scheduler.advance(std::chrono::milliseconds(400));
            scheduler.runUntilIdle();
            harness.advanceAnimations(400);
        }
        if (harness.root() && harness.window())
            (void)harness.window()->grabWindow();
    }
    bool shown(const QString& name) const
    {
        const QQuickItem* item = harness.find(name);
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }
    bool tap(const QString& name)
    {
        const bool clicked = harness.click(name);
        settle();
        return clicked;
    }
    // Light and dark shots of what is on screen now.
    void screenshots(const QString& name)
    {
        for (bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            paintWindow();
            settle();
            EXPECT_FALSE(harness.saveScreenshot(name + (dark ? "-dark" : "-light")).isEmpty());
        }
        testsupport::appTheme().setIsDark(false);
        paintWindow();
        settle();
    }
    QVariantList ended() const { return harness.root()->property("ended").toList(); }

    std::shared_ptr<platform::ScriptedLocationSource> shared =
        std::make_shared<platform::ScriptedLocationSource>(
            platform::LocationAuthorizationStatus::AuthorizedAlways);
    backend::LumraLocationManager locationManager{shared};
    guidance::TurnByTurnNavigationViewState viewState;
    // What the screen's map is made with: the scripted positions and the fixture's tunables.
    guidance::TurnByTurnMapServices mapServices{[this] {
        return guidance::LumraTbTNavigationController::Services{
            .positions = *locationManager.positionStream(),
            .tunables = [this] { return tunables; },
            .applicationActive = [] { return true; },
        };
    }};
    testsupport::QmlHarness harness;
};

class GuidanceScreenTest : public GuidanceViewTest {
protected:
    GuidanceScreenTest() { start(journey(straightRide())); }
};

TEST_F(GuidanceScreenTest, UnderWayTheBannerShowsTheStepAndTheCardTheRemainingTripAndTheStepsAhead)
{
    ASSERT_TRUE(loadScreen());
    auto direction = *store->userDirection();
    direction.setDistanceForward(80);
    store->setUserDirection(direction);
    settle();

    EXPECT_EQ(harness.text("guidance-banner-instruction"), "Head north");
    EXPECT_TRUE(shown("guidance-banner-distance"));
    EXPECT_EQ(harness.text("guidance-banner-distance"), direction.distanceForwardString);
    EXPECT_EQ(harness.text("guidance-remain-time"), store->remainTime());
    EXPECT_TRUE(harness.text("guidance-remain-distance").endsWith(" • " + store->arrivalTime()));
    EXPECT_TRUE(shown("guidance-end-button"));
    EXPECT_TRUE(shown("guidance-sound-button"));
    EXPECT_FALSE(shown("guidance-arrived"));
    screenshots("guidance-under-way");
}

TEST_F(GuidanceViewTest, StartedWithoutAPositionNothingIsMeasuredUntilTheFirstFix)
{
    location.location.send(std::nullopt);
    start(journey(straightRide()));
    ASSERT_TRUE(loadScreen());

    EXPECT_EQ(harness.text("guidance-banner-instruction"), "Head north");
    EXPECT_FALSE(shown("guidance-banner-distance"));
    EXPECT_TRUE(shown("guidance-awaiting-position"));
    EXPECT_EQ(harness.text("guidance-awaiting-position"),
              testsupport::appTheme().text("error_location_title"));
    EXPECT_FALSE(shown("guidance-remain-time"));
    EXPECT_FALSE(shown("guidance-remain-distance"));
    EXPECT_EQ(store->directions()->first().distanceForwardString, "");
    screenshots("guidance-without-position");

    const auto here = at(-120);
    location.location.send(model::Coordinate{here.latitude, here.longitude, 0, 5});
    settle();
    EXPECT_TRUE(shown("guidance-banner-distance"));
    EXPECT_EQ(harness.text("guidance-banner-distance"), "120 m");
    EXPECT_EQ(harness.text("guidance-remain-time"), store->remainTime());
    EXPECT_TRUE(shown("guidance-remain-distance"));
    EXPECT_FALSE(shown("guidance-awaiting-position"));

    // A lost position later keeps what was measured.
    location.location.send(std::nullopt);
    settle();
    EXPECT_EQ(harness.text("guidance-banner-distance"), "120 m");
    EXPECT_TRUE(shown("guidance-remain-distance"));
}

TEST_F(GuidanceScreenTest, WhileARouteIsRequestedTheBannerWaitsWithoutADistance)
{
    ASSERT_TRUE(loadScreen());
    auto direction = *store->userDirection();
    direction.setDistanceForward(80);
    store->setUserDirection(direction);
    // No answer comes, so this request stays the only one.
    store->requestReroute();
    settle();

    EXPECT_EQ(harness.text("guidance-banner-instruction"), testsupport::appTheme().text("rerouting"));
    EXPECT_FALSE(shown("guidance-banner-distance"));
    screenshots("guidance-rerouting");

    store->requestReroute();
    settle();
    EXPECT_EQ(harness.text("guidance-banner-instruction"), "Head north");
    EXPECT_TRUE(shown("guidance-banner-distance"));
}

TEST_F(GuidanceScreenTest, TheInstructionTakesItsOwnHeightUpToSixtyPointsWithItsLinesFivePointsApart)
{
    ASSERT_TRUE(loadScreen());
    const auto show = [this](const QString& instruction) {
        auto direction = *store->userDirection();
        direction.instruction = instruction;
        store->setUserDirection(direction);
        settle();
        return harness.find("guidance-banner-instruction");
    };
    QQuickItem* line = show("Head north");
    ASSERT_TRUE(line);
    const QFontMetricsF full(line->property("font").value<QFont>());
    // One line: its own height under the 5-point top padding, not a fixed 60.
    EXPECT_EQ(line->property("lineCount").toInt(), 1);
    EXPECT_NEAR(line->height(), 5 + line->property("contentHeight").toDouble(), 1);
    EXPECT_LT(line->height(), 50);

    // Two lines at the full size would stand taller than 60 points: the text shrinks into 60.
    line = show("Turn left onto Flinders Street towards Southern Cross Station");
    EXPECT_EQ(line->height(), 60);
    EXPECT_EQ(line->property("lineCount").toInt(), 2);
    EXPECT_LE(line->property("contentHeight").toDouble(), 55);
    // The lines stand apart by 5 points at the full size, in proportion once shrunk.
    EXPECT_NEAR(line->property("lineHeight").toDouble(), (full.height() + 5) / full.height(), 0.01);
    screenshots("guidance-long-instruction");
}

// The banner tints its icon in one colour, so the start icon's arrow has to be a cut-out of its disc to
// stay visible: a filled disc with a drawn arrow would come out a plain disc.
TEST_F(GuidanceScreenTest, TheStartIconShowsItsArrowThroughTheTintedDiscInBothAppearances)
{
    ASSERT_TRUE(loadScreen());
    for (auto action : {model::DirectionAction::start, model::DirectionAction::unknown}) {
        auto direction = *store->userDirection();
        direction.action = action;
        store->setUserDirection(direction);
        for (bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            paintWindow();
            settle();
            const QQuickItem* icon = harness.find("guidance-banner-icon");
            ASSERT_NE(icon, nullptr);
            const auto colour = [](const char* name) {
                return testsupport::appTheme().colors()->value(QString::fromLatin1(name)).value<QColor>();
            };
            const QImage shot = harness.window()->grabWindow();
            const qreal ratio = shot.devicePixelRatio();
            // Drawn on a 24-point grid: the disc's rim at (12, 3.5), the arrow's middle at (12.5, 12).
            const auto pixel = [&](double gridX, double gridY) {
                const QPointF at =
                    icon->mapToScene(QPointF(gridX * icon->width() / 24, gridY * icon->height() / 24));
                return shot.pixelColor((at * ratio).toPoint());
            };
            const auto near = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                           std::abs(a.blue() - b.blue()) <
                       40;
            };
            const QColor tint = colour("TopOverlayText");
            EXPECT_TRUE(near(pixel(12, 3.5), tint)) << "disc: " << pixel(12, 3.5).name().toStdString();
            EXPECT_FALSE(near(pixel(12.5, 12), tint))
                << "arrow: " << pixel(12.5, 12).name().toStdString() << (dark ? " (dark)" : " (light)");
        }
    }
    testsupport::appTheme().setIsDark(false);
}

TEST_F(GuidanceScreenTest, TheEndButtonPassesWhetherTheTripWasFinished)
{
    ASSERT_TRUE(loadScreen());
    ASSERT_TRUE(tap("guidance-end-button"));
    store->setIsFinished(true);
    settle();
    ASSERT_TRUE(tap("guidance-end-button"));
    EXPECT_EQ(ended(), (QVariantList{false, true}));
}

TEST_F(GuidanceScreenTest, ArrivalReplacesTheOverlaysWithTheArrivalCardWhoseDoneEndsAsArrived)
{
    ASSERT_TRUE(loadScreen());
    viewState.showArrivedView()->send(false);
    settle();
    EXPECT_FALSE(viewState.showArrivedViewPresented());

    viewState.showArrivedView()->send(true);
    settle();

    EXPECT_TRUE(viewState.showArrivedViewPresented());
    EXPECT_TRUE(shown("guidance-arrived"));
    EXPECT_FALSE(shown("guidance-banner"));
    EXPECT_EQ(harness.text("guidance-arrived-name"), "Destination");
    // No address: the name alone.
    EXPECT_FALSE(shown("guidance-arrived-address"));
    screenshots("guidance-arrived");

    ASSERT_TRUE(tap("guidance-arrived-done"));
    EXPECT_EQ(ended(), QVariantList{true});
}

TEST_F(GuidanceScreenTest, TheSoundButtonTogglesThePromptsAndTheRecentreButtonNeedsAPosition)
{
    ASSERT_TRUE(loadScreen());
    ASSERT_TRUE(tap("guidance-sound-button"));
    EXPECT_FALSE(store->isPlaySoundOpen());
    ASSERT_TRUE(tap("guidance-sound-button"));
    EXPECT_TRUE(store->isPlaySoundOpen());

    // The fixture's position source has a position.
    EXPECT_EQ(shown("guidance-recenter-button"), mapStore().hasUserLocation());
    location.location.send(std::nullopt);
    settle();
    EXPECT_FALSE(shown("guidance-recenter-button"));
}

// A person on the keyboard alone: guidance opens on END; Tab and Shift+Tab reach "Show my location"
// and Mute, and Return or Space presses each; at the destination the arrival card takes the focus on
// its done button. Each button offers a screen reader its press once.
TEST_F(GuidanceScreenTest, TheKeyboardReachesEveryButtonAndTheArrivalCardTakesTheFocus)
{
    using namespace testsupport;
    ASSERT_TRUE(loadScreen());
    QQuickWindow* window = harness.window();
    const auto wait = [this] { settle(); };
    EXPECT_EQ(focusedName(window), "guidance-end-button");
    for (const char* name : {"guidance-end-button", "guidance-recenter-button", "guidance-sound-button"})
        EXPECT_EQ(accessibleActions(harness.find(name)), buttonActions()) << name;

    ASSERT_TRUE(tabTo(window, "guidance-sound-button", wait));
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_FALSE(store->isPlaySoundOpen());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_TRUE(store->isPlaySoundOpen());
    ASSERT_TRUE(tabTo(window, "guidance-recenter-button", wait, true));
    ASSERT_TRUE(tabTo(window, "guidance-end-button", wait));
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(ended(), QVariantList{false});

    viewState.showArrivedView()->send(true);
    settle();
    EXPECT_EQ(focusedName(window), "guidance-arrived-done");
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(ended(), (QVariantList{false, true}));
}

TEST(TbTDirectionRowsTest, ListsTheOriginWhileNothingIsPassedTheStepsAheadAndTheDestination)
{
    const auto ride = straightRide();
    auto item = journey(ride);
    struct Case {
        std::optional<QList<model::Direction>> directions;
        int passedPoint;
        QStringList kinds;
    };
    const Case cases[] = {
        {std::nullopt, 0, {}},
        {ride, 0, {"origin", "step", "step", "step", "step", "destination"}},
        {ride, 2, {"step", "step", "destination"}},
        {ride, 4, {}},
        {QList<model::Direction>{ride.first()}, 0, {"origin", "step", "destination"}},
    };
    for (const Case& c : cases) {
        QStringList kinds;
        for (const QVariant& row :
             guidance::TbTDirectionRows::rowsFor(c.directions, c.passedPoint, item.get()))
            kinds.append(row.toMap().value("kind").toString());
        EXPECT_EQ(kinds, c.kinds) << c.passedPoint;
    }
    const auto rows = guidance::TbTDirectionRows::rowsFor(ride, 3, item.get());
    EXPECT_EQ(rows.last().toMap().value("title"), ride.last().instruction);
    EXPECT_EQ(rows.last().toMap().value("subtitle"), "Destination");
}

TEST(TurnByTurnCardDragTest, TheCardRestsLowOrUpAndALongDragSwitchesIt)
{
    struct Case {
        bool startUp;
        qreal fingerY;
        qreal dy;
        bool endsUp;
    };
    // Low rest at 600, up at 116.
    const Case cases[] = {
        {false, 440, -160, true},  // a long drag up
        {false, 460, -140, false}, // a short one returns
        {false, 100, -500, true},  // past the top rest
        {true, 276, 160, false},   // a long drag down
        {true, 250, 134, true},    // a short one returns
        {true, 700, 584, false},   // past the low rest
        {false, 650, 50, false},   // down from low: the card does not follow
    };
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Lumra.Guidance\nTurnByTurnCardDrag { lowPadding: 600 }", QUrl());
    for (const Case& c : cases) {
        std::unique_ptr<cards::CardDrag> drag(qobject_cast<cards::CardDrag*>(component.create()));
        ASSERT_TRUE(drag) << component.errorString().toStdString();
        const auto isUp = [&] { return drag->property("isUp").toBool(); };
        if (c.startUp) {
            drag->dragChanged(-500, 100);
            drag->dragEnded(-500, 100);
        }
        ASSERT_EQ(isUp(), c.startUp);
        drag->dragChanged(c.dy, c.fingerY);
        drag->dragEnded(c.dy, c.fingerY);
        EXPECT_EQ(isUp(), c.endsUp) << c.fingerY << " " << c.dy;
        EXPECT_EQ(drag->topPadding(), c.endsUp ? 116 : 600);
    }
}

// The rating sheet over a form with three reasons; C is the catch-all.
class FeedbackSheetTest : public GuidanceViewTest {
protected:
    // The sheet goes before its form.
    ~FeedbackSheetTest() override
    {
        delete harness.root();
        settle();
    }

    guidance::FeedbackReasonSubmissionViewStore form{{model::FeedbackReasonCode{"A", "Too busy"},
                                                      model::FeedbackReasonCode{"B", "Lost my way"},
                                                      model::FeedbackReasonCode{"C", "Something else"}},
                                                     backend};
    int closed() const { return harness.root()->property("closed").toInt(); }
};

TEST_F(FeedbackSheetTest, PerfectIsSentOnceAndThankedWithoutATextInput)
{
    ASSERT_TRUE(loadSheet(form));
    EXPECT_FALSE(shown("feedback-reasons"));
    screenshots("trip-feedback-rating");

    // An earlier visit left the catch-all's input open.
    form.updateFocusReasonId("C");
    ASSERT_TRUE(tap("feedback-star-2"));

    // The keyboard goes with the sheet, to the thanks' close button.
    EXPECT_EQ(testsupport::focusedName(harness.window()), "feedback-panel-close");
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 10);
    EXPECT_EQ(backend.feedbacks[0].code, "");
    EXPECT_TRUE(shown("feedback-thank-you"));
    EXPECT_FALSE(shown("feedback-other-text"));
    EXPECT_FALSE(shown("feedback-submit"));
    EXPECT_FALSE(shown("trip-feedback-card")) << "no second sheet peeks behind the thanks";
    EXPECT_FALSE(shown("trip-feedback-backdrop"));
    screenshots("trip-feedback-thank-you");

    // Thanked, the panel's close button closes the whole sheet.
    ASSERT_TRUE(tap("feedback-panel-close"));
    EXPECT_EQ(closed(), 1);
    EXPECT_EQ(backend.feedbacks.size(), 1u);
}

// The sheet by keyboard alone: Tab reaches the three scores and Close; Return on a score raises the
// reasons with the focus on the first; Space chooses one, Return on Submit sends it and the focus goes
// to the thanks' close button, whose Return closes the sheet. Each control offers a screen reader its
// press once (and a reason its toggle).
TEST_F(FeedbackSheetTest, TheKeyboardRatesChoosesAReasonAndSubmits)
{
    using namespace testsupport;
    ASSERT_TRUE(loadSheet(form));
    QQuickWindow* window = harness.window();
    const auto wait = [this] { settle(); };
    for (const char* name : {"feedback-star-0", "feedback-star-1", "feedback-star-2", "feedback-close"}) {
        EXPECT_TRUE(tabTo(window, name, wait)) << name;
        EXPECT_EQ(accessibleActions(harness.find(name)), buttonActions()) << name;
    }
    ASSERT_TRUE(tabTo(window, "feedback-star-1", wait, true));
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(form.feedbackScore(), guidance::FeedbackScore::fine);
    EXPECT_EQ(focusedName(window), "feedback-reason-0");
    EXPECT_EQ(accessibleActions(harness.find("feedback-reason-0")), choiceActions());
    // Submit takes nothing until a reason is chosen.
    EXPECT_EQ(accessibleActions(harness.find("feedback-submit")), QStringList());

    ASSERT_TRUE(tabTo(window, "feedback-reason-1", wait));
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(form.reasonID(), "B");
    ASSERT_TRUE(tabTo(window, "feedback-submit", wait));
    EXPECT_EQ(accessibleActions(harness.find("feedback-submit")), buttonActions());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 5);
    EXPECT_EQ(backend.feedbacks[0].code, "B");
    EXPECT_EQ(focusedName(window), "feedback-panel-close");
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(closed(), 1);
}

// The faces are our own drawings: their lines read at 4.5:1 on the rating disc and on the face itself,
// in both appearances.
TEST_F(FeedbackSheetTest, TheRatingFacesStandOutOnTheirDiscs)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(loadSheet(form));
        for (int index = 0; index < 3; ++index) {
            QQuickItem* disc = harness.find("feedback-star-" + QString::number(index) + "-disc");
            ASSERT_TRUE(disc && !disc->childItems().isEmpty());
            const QUrl face = disc->childItems().first()->property("source").toUrl();
            const QList<QColor> lines = testsupport::drawingColours(face, {}, {"stroke"});
            QList<QColor> fills = testsupport::drawingColours(face, {}, {"fill"});
            fills.removeIf([&lines](const QColor& fill) { return lines.contains(fill); });
            ASSERT_FALSE(lines.isEmpty()) << face.toString().toStdString();
            const QColor discColour = disc->property("color").value<QColor>();
            for (const QColor& line : lines) {
                EXPECT_GE(testsupport::contrast(line, discColour), 4.5) << face.toString().toStdString();
                for (const QColor& fill : fills)
                    EXPECT_GE(testsupport::contrast(line, fill), 4.5) << face.toString().toStdString();
            }
        }
        delete harness.root();
        settle();
    }
    testsupport::appTheme().setIsDark(false);
}

TEST_F(FeedbackSheetTest, TheDimmedSubmitTakesNoTapsUntilTheCatchAllHasAText)
{
    ASSERT_TRUE(loadSheet(form));
    ASSERT_TRUE(tap("feedback-star-0"));
    EXPECT_EQ(form.feedbackScore(), guidance::FeedbackScore::bad);
    EXPECT_TRUE(shown("feedback-reason-2"));

    ASSERT_TRUE(tap("feedback-reason-2"));
    EXPECT_EQ(form.reasonID(), "C");
    EXPECT_TRUE(shown("feedback-other-text"));
    ASSERT_TRUE(tap("feedback-submit"));
    EXPECT_TRUE(backend.feedbacks.empty());
    EXPECT_FALSE(form.showThankyou());
    EXPECT_FALSE(shown("trip-feedback-card")) << "no second sheet peeks behind the reasons";
    screenshots("trip-feedback-reasons");

    form.updateOtherText("Roadworks");
    settle();
    ASSERT_TRUE(tap("feedback-submit"));
    ASSERT_EQ(backend.feedbacks.size(), 1u);
    EXPECT_EQ(backend.feedbacks[0].score, 0);
    EXPECT_EQ(backend.feedbacks[0].code, "C");
    EXPECT_EQ(backend.feedbacks[0].comment, "Roadworks");
    EXPECT_TRUE(shown("feedback-thank-you"));
}

TEST_F(FeedbackSheetTest, SkippingThePanelKeepsTheReasonForTheNextRating)
{
    ASSERT_TRUE(loadSheet(form));
    ASSERT_TRUE(tap("feedback-star-0"));
    ASSERT_TRUE(tap("feedback-reason-1"));
    ASSERT_TRUE(tap("feedback-panel-close"));
    EXPECT_FALSE(shown("feedback-reasons"));
    EXPECT_EQ(closed(), 0);
    // Back on the score that raised the panel.
    EXPECT_EQ(testsupport::focusedName(harness.window()), "feedback-star-0");

    ASSERT_TRUE(tap("feedback-star-1"));
    EXPECT_TRUE(shown("feedback-reasons"));
    EXPECT_EQ(form.feedbackScore(), guidance::FeedbackScore::fine);
    EXPECT_EQ(form.reasonID(), "B");

    // The card's close button sends nothing; it is reached once the panel is down again.
    ASSERT_TRUE(tap("feedback-panel-close"));
    ASSERT_TRUE(tap("feedback-close"));
    EXPECT_EQ(closed(), 1);
    EXPECT_TRUE(backend.feedbacks.empty());
}

// On a narrow sheet the title would take three lines at its full size: it shrinks into two, whole, and
// no further than half its size. The texts' lines stand apart by the spacing given at the full size.
// On the narrowest phone the app runs on, the three ratings and their words stay inside the sheet.
TEST_F(FeedbackSheetTest, TheRatingsFitTheNarrowestPhone)
{
    ASSERT_TRUE(loadSheet(form));
    qobject_cast<QQuickItem*>(harness.root())->setWidth(320);
    settle();
    for (int i = 0; i < 3; ++i) {
        const QQuickItem* rating = harness.find(QStringLiteral("feedback-star-%1").arg(i));
        ASSERT_TRUE(rating) << i;
        const QRectF at = rating->mapRectToScene(QRectF(0, 0, rating->width(), rating->height()));
        EXPECT_GE(at.left(), 0) << i;
        EXPECT_LE(at.right(), 320) << i;
    }
}

TEST_F(FeedbackSheetTest, ATitleTooLongForTwoLinesShrinksWholeAndTheLinesStandApartAsGiven)
{
    ASSERT_TRUE(loadSheet(form));
    qobject_cast<QQuickItem*>(harness.root())->setWidth(200);
    settle();
    QQuickItem* title = harness.find("trip-feedback-title");
    ASSERT_TRUE(title);
    const QFont full = testsupport::appTheme().font(33, QStringLiteral("semibold"));
    const QString text = title->property("text").toString();
    const qreal textWidth = title->width();
    ASSERT_GT(QFontMetricsF(full).boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, text).height(),
              2.5 * QFontMetricsF(full).height())
        << "the fixture's title fits two lines at the full size";

    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_LE(title->property("lineCount").toInt(), 2);
    const int shrunk = title->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
    EXPECT_LT(shrunk, full.pixelSize());
    EXPECT_GE(shrunk, full.pixelSize() / 2.0);
    screenshots("trip-feedback-narrow");

    const struct {
        const char* name;
        qreal spacing;
    } texts[] = {
        {"trip-feedback-title", 6},    {"trip-feedback-message", 7},      {"feedback-panel-title", 9},
        {"feedback-panel-message", 7}, {"feedback-other-placeholder", 3}, {"feedback-reason-0-title", 5},
    };
    for (const auto& t : texts) {
        const QQuickItem* item = harness.find(t.name);
        ASSERT_TRUE(item) << t.name;
        const QFontMetricsF metrics(item->property("font").value<QFont>());
        EXPECT_NEAR(item->property("lineHeight").toDouble(),
                    (metrics.height() + t.spacing) / metrics.height(), 0.01)
            << t.name;
    }
    // The message wraps on the narrow sheet: each of its lines takes the spacing.
    const QQuickItem* message = harness.find("trip-feedback-message");
    const int lines = message->property("lineCount").toInt();
    ASSERT_GE(lines, 2);
    EXPECT_NEAR(message->property("contentHeight").toDouble(),
                lines * (QFontMetricsF(message->property("font").value<QFont>()).height() + 7), lines);
}

} // namespace
