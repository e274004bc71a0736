/*
 * Checks what LumraAlert sends on its alert stream for generic errors and app updates, and that
 * ModalPresenter's two streams deliver in the same way. A test subscribes first, usually through
 * AlertRecorder, then calls the alert method, then reads the recorded alerts and runs their button
 * handlers by hand. Subscribing has to come first because a send is not kept for later
 * subscribers. The RecordingUrlOpener given to each LumraAlert lists the addresses opened, so the
 * store button can be checked without leaving the test.
 */
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "platform/recording_url_opener.h"

#include <gtest/gtest.h>

#include <QList>

using kit::LocalizedString;
using kit::LumraAlert;
using AlertId = kit::LumraAlert::LumraAlertId;

namespace {

// Collects what is sent on an alert stream while it lives.
class AlertRecorder {
public:
    // The sink captures this, so a recorder must stay at one address while it is subscribed. Tests
    // create it after the stream, as a local, so it is also destroyed before the stream.
    explicit AlertRecorder(LumraAlert& stream)
        : m_subscription(stream.presentAlertPublisher().publisher().sink(
              [this](const LumraAlert::Alert& alert) { alerts.append(alert); }))
    {
    }
    QList<LumraAlert::Alert> alerts;

private:
    // Declared after alerts on purpose: the list is built before the sink can append to it, and on
    // destruction the subscription goes first.
    rx::Cancellable m_subscription;
};

// Gives the form a default button title should have: the whole text in lower case, then its first
// letter raised, so "RETRY" and "retry" both become "Retry". The key needs a text that is not
// empty, since the first character is indexed directly.
QString capitalizedText(const QString& key)
{
    // The table's texts for these keys are single words; capitalising keeps their first letter up.
    QString text = LocalizedString::text(key).toLower();
    text[0] = text[0].toUpper();
    return text;
}

TEST(LumraAlertTest, AlertIdsFromRawValues)
{
    // Pins the numbers, so reordering the enumerators or inserting one before another fails here.
    // 6 is the last raw value accepted; 7 and -1 lie just outside the range and give nullopt.
    EXPECT_EQ(LumraAlert::alertId(0), AlertId::appContainer);
    EXPECT_EQ(LumraAlert::alertId(3), AlertId::dashboard);
    EXPECT_EQ(LumraAlert::alertId(6), AlertId::settings);
    EXPECT_EQ(LumraAlert::alertId(7), std::nullopt);
    EXPECT_EQ(LumraAlert::alertId(-1), std::nullopt);
    EXPECT_EQ(LumraAlert::rawValue(AlertId::poiDetailsCard), 4);
}

TEST(LumraAlertTest, AlertsCompareByIdAlone)
{
    // a and b share signIn but differ in title, message, style and primary action, and still
    // compare equal. Comparing whole alerts therefore proves nothing about their texts, which is
    // why the other tests check field by field.
    LumraAlert::Alert a{AlertId::signIn, "One",       std::nullopt, LumraAlert::AlertStyle::alert,
                        std::nullopt,    std::nullopt};
    LumraAlert::Alert b{AlertId::signIn,
                        "Two",
                        QString("body"),
                        LumraAlert::AlertStyle::actionSheet,
                        LumraAlert::Alert::AlertAction{"OK", std::nullopt, {}},
                        std::nullopt};
    LumraAlert::Alert c = a;
    c.id = AlertId::mapView;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(LumraAlertTest, GenericAlertWithDefaultsHasGenericTextsAndNoButtons)
{
    platform::RecordingUrlOpener opener;
    LumraAlert alerts{opener};
    AlertRecorder recorder(alerts);
    alerts.genericErrorAlert(AlertId::signIn);
    // Stops the test here if nothing arrived, as first() must not be called on an empty list.
    ASSERT_EQ(recorder.alerts.size(), 1);
    const auto& alert = recorder.alerts.first();
    EXPECT_EQ(alert.id, AlertId::signIn);
    EXPECT_EQ(alert.title, LocalizedString::text("error_alert_generic_title"));
    EXPECT_EQ(alert.message, LocalizedString::text("error_alert_generic_message"));
    EXPECT_EQ(alert.preferredStyle, LumraAlert::AlertStyle::alert);
    EXPECT_FALSE(alert.primaryAction);
    EXPECT_FALSE(alert.cancelAction);
}

TEST(LumraAlertTest, ButtonsExistOnlyWithTheirActionsAndTakeDefaultTitles)
{
    platform::RecordingUrlOpener opener;
    LumraAlert alerts{opener};
    AlertRecorder recorder(alerts);
    int retries = 0;
    int cancels = 0;
    // An empty message stays empty; titles without actions make no buttons.
    alerts.genericErrorAlert(AlertId::mapView, {}, QString("Title"), QString(), QString("Again"), {},
                             QString("Stop"), {});
    // Actions without titles: both buttons appear, under the default titles checked below.
    alerts.genericErrorAlert(
        AlertId::mapView, {}, std::nullopt, std::nullopt, std::nullopt, [&] { ++retries; }, std::nullopt,
        [&] { ++cancels; });
    alerts.genericErrorAlert(
        AlertId::mapView, {}, std::nullopt, std::nullopt, QString("Again"), [&] { ++retries; },
        QString("Stop"), [&] { ++cancels; });
    ASSERT_EQ(recorder.alerts.size(), 3);

    // These references point into the recorder's list, so every send comes before them; a later
    // append could move the elements.
    const auto& bare = recorder.alerts[0];
    EXPECT_EQ(bare.title, "Title");
    // A null QString equals an empty one, so this tells an empty message from an absent one or
    // from the generic text, but not null from empty.
    EXPECT_EQ(bare.message, QString(""));
    EXPECT_FALSE(bare.primaryAction);
    EXPECT_FALSE(bare.cancelAction);

    const auto& defaults = recorder.alerts[1];
    ASSERT_TRUE(defaults.primaryAction);
    ASSERT_TRUE(defaults.cancelAction);
    EXPECT_EQ(defaults.primaryAction->title, capitalizedText("shared_retry"));
    EXPECT_EQ(defaults.primaryAction->style, LumraAlert::ActionStyle::defaultStyle);
    EXPECT_EQ(defaults.cancelAction->title, capitalizedText("shared_close"));
    EXPECT_EQ(defaults.cancelAction->style, LumraAlert::ActionStyle::cancel);
    // Both counters ending at 1 also shows that sending the alerts ran neither handler.
    defaults.primaryAction->handler();
    defaults.cancelAction->handler();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(cancels, 1);

    const auto& titled = recorder.alerts[2];
    EXPECT_EQ(titled.primaryAction->title, "Again");
    EXPECT_EQ(titled.cancelAction->title, "Stop");
}

TEST(LumraAlertTest, SendsReachOnlyPresentSubscribersOfTheSameStream)
{
    platform::RecordingUrlOpener opener;
    LumraAlert alerts{opener};
    // Shares only the opener with the first stream, so an alert turning up in elsewhere would mean
    // that streams are not separate for each object.
    LumraAlert other{opener};
    AlertRecorder elsewhere(other);
    alerts.genericErrorAlert(AlertId::settings); // nobody listening: lost
    AlertRecorder recorder(alerts);
    // Still empty although an alert was sent just before: a new subscriber gets no replay.
    EXPECT_TRUE(recorder.alerts.isEmpty());
    alerts.genericErrorAlert(AlertId::settings);
    EXPECT_EQ(recorder.alerts.size(), 1);
    EXPECT_TRUE(elsewhere.alerts.isEmpty());
}

class UpdateAlertTest : public ::testing::Test {
protected:
    // Has to be declared before alerts, which is constructed from it.
    platform::RecordingUrlOpener opener;
    LumraAlert alerts{opener};
};

TEST_F(UpdateAlertTest, ForcedAndOptionalForms)
{
    AlertRecorder recorder(alerts);
    int after = 0;
    // The last argument forces the update: true leaves out the cancel button, false adds one.
    alerts.appUpdateAlert(
        AlertId::appContainer, [&] { ++after; }, true);
    alerts.appUpdateAlert(AlertId::mapView, {}, false);
    ASSERT_EQ(recorder.alerts.size(), 2);

    const auto& forced = recorder.alerts[0];
    EXPECT_EQ(forced.id, AlertId::appContainer);
    EXPECT_EQ(forced.title, LocalizedString::UpdateAlert::title());
    EXPECT_EQ(forced.message, LocalizedString::UpdateAlert::message());
    ASSERT_TRUE(forced.primaryAction);
    EXPECT_EQ(forced.primaryAction->title, LocalizedString::UpdateAlert::action());
    EXPECT_FALSE(forced.cancelAction);

    // The store button opens the store address, then runs the after-update action at once.
    forced.primaryAction->handler();
    ASSERT_EQ(opener.openedUrls().size(), 1);
    EXPECT_EQ(opener.openedUrls().first(), QUrl(kit::LumraStaticContent::appStoreUrlString()));
    // Read straight after the handler returns, so the action cannot be put off to a later turn.
    EXPECT_EQ(after, 1);

    const auto& optional = recorder.alerts[1];
    ASSERT_TRUE(optional.primaryAction);
    ASSERT_TRUE(optional.cancelAction);
    EXPECT_EQ(optional.cancelAction->title, capitalizedText("shared_close"));
    optional.cancelAction->handler();  // only closes
    optional.primaryAction->handler(); // no after-update action: opens only
    // One address from the forced alert and one from this primary button make 2, so the cancel
    // handler opened nothing.
    EXPECT_EQ(opener.openedUrls().size(), 2);
    EXPECT_EQ(after, 1);
}

TEST(ModalPresenterTest, PresentAndDismissReachPresentSubscribers)
{
    kit::ModalPresenter modals;
    QList<kit::Modal> presented;
    int dismissed = 0;
    // Both subscriptions are kept in named variables so that they last until the end of the test.
    auto a = modals.presentModalPublisher().publisher().sink(
        [&](const kit::Modal& modal) { presented.append(modal); });
    auto b = modals.dismissModalPublisher().publisher().sink([&] { ++dismissed; });

    kit::Modal modal;
    modal.view = QUrl("qrc:/Lumra/Kit/ErrorText.qml");
    modal.presentationStyle = kit::Modal::PresentationStyle::overCurrentContext;
    modal.transitionStyle = kit::Modal::TransitionStyle::crossDissolve;
    modals.presentModalPublisher().send(modal);
    modals.dismissModalPublisher().send();

    // One entry here and one dismissal below show that each send reached its own stream alone.
    ASSERT_EQ(presented.size(), 1);
    EXPECT_EQ(presented.first().presentationStyle, kit::Modal::PresentationStyle::overCurrentContext);
    EXPECT_EQ(presented.first().transitionStyle, kit::Modal::TransitionStyle::crossDissolve);
    EXPECT_EQ(dismissed, 1);
}

} // namespace
