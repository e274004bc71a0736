/*
 * Drives the sign-up form as a user would, by mouse, keyboard and accessibility interface, and
 * checks the view, the SignUpViewState behind it and the fakes that record the calls. The fixture
 * signs in a user without details and builds the state; each test then loads the view over it,
 * some after filling the state directly. Input changes the state, the view follows, and pressing
 * the create button passes the profile on to the identity fake. Where an effect arrives later,
 * settle or runUntilIdle comes before the check, and one test steps a single turn to catch the
 * loading view.
 */
#include "shell/sign_up_view_state.h"
#include "shell_fixture.h"

#include "kit/localized_string.h"
#include "kit/ui/kit_theme.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <QtMath>

namespace shelltest {
namespace {

using shell::SignUpViewState;

class SignUpViewTest : public ShellViewTest {
protected:
    // gtest builds plain fixtures without arguments, so the edition has a default, and a derived
    // fixture can name another. The user, session and state are set up here, before the view that
    // reads them is loaded.
    explicit SignUpViewTest(const QString& edition = QStringLiteral("lumra"))
        : ShellViewTest(edition)
    {
        identity->setCurrentUser(userRecord("uid-1"));
        settleSession();
        state = std::make_unique<SignUpViewState>(*userStore);
        runUntilIdle();
    }
    // The view holds a bare pointer to state, and members are destroyed once this body has run,
    // before the base class. Unloading here takes the view down while state still exists.
    ~SignUpViewTest() override { unload(); }

    bool loadView()
    {
        const bool loaded = load("SignUpView", {{"viewState", QVariant::fromValue<QObject*>(state.get())}});
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // The error labels are shown and hidden through their colour, so one counts as shown when its
    // colour is not fully transparent.
    bool errorShown(const QString& name) const
    {
        return harness.property(name, "color").value<QColor>().alpha() > 0;
    }
    bool enabled(const QString& name) const { return harness.property(name, "enabled").toBool(); }

    std::unique_ptr<SignUpViewState> state;
    AlertRecorder alertRecorder;
};

TEST_F(SignUpViewTest, ATapBesideTheFieldsEndsEditing)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("full-name-field-input"));
    settle();
    ASSERT_TRUE(harness.find("full-name-field-input")->hasActiveFocus());
    ASSERT_TRUE(harness.click("full-name-error"));
    settle();
    EXPECT_FALSE(harness.find("full-name-field-input")->hasActiveFocus());
}

TEST_F(SignUpViewTest, AnEmptyProfileShowsBothErrorsAndTheConsentBoxGatesTheButton)
{
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(trackedStates().contains("lumra:signup"));
    EXPECT_TRUE(errorShown("full-name-error"));
    EXPECT_TRUE(errorShown("email-error"));
    EXPECT_FALSE(enabled("create-account-button"));
    EXPECT_DOUBLE_EQ(harness.property("create-account-button", "opacity").toDouble(), 0.6);
    EXPECT_FALSE(harness.property("sign-up-extra-info", "visible").toBool()) << "main edition";

    ASSERT_TRUE(harness.typeText("full-name-field-input", "Ada Lovelace"));
    ASSERT_TRUE(harness.typeText("email-field-input", "ada@example.org"));
    settle();
    EXPECT_FALSE(errorShown("full-name-error"));
    EXPECT_FALSE(errorShown("email-error"));
    // Both fields are good now; consent alone keeps the button off.
    EXPECT_FALSE(enabled("create-account-button"));

    ASSERT_TRUE(harness.click("marketing-consent-checkbox"));
    settle();
    EXPECT_TRUE(state->marketingConsent());
    EXPECT_TRUE(enabled("create-account-button"));
    auto* box = harness.find("marketing-consent-checkbox");
    ASSERT_TRUE(box);
    // The box's border is a grouped property, reached as an object of its own, so its colour is
    // read in a second step.
    EXPECT_NE(box->property("border").value<QObject*>()->property("color").value<QColor>(),
              box->property("color").value<QColor>())
        << "the main edition keeps the outline in the text colour";
    harness.saveScreenshot("sign-up");

    ASSERT_TRUE(harness.click("create-account-button"));
    settle();
    EXPECT_EQ(identity->displayNames, QList<QString>{"Ada Lovelace"});
    EXPECT_EQ(social.calls().size() > 0, true);
    EXPECT_EQ(social.calls().last().operation, "logAppEvent");
    EXPECT_EQ(social.calls().last().arguments, QVariantList{"create_account_tapped"});
}

// Without consent the button is off by every channel, on the bus too; ticked, Tab reaches it after
// the consent link and Return creates the account.
TEST_F(SignUpViewTest, WithoutConsentCreateAccountIsOffEverywhereAndTickedTheKeyboardFinishes)
{
    // Name and e-mail are filled in first, so consent is the one thing holding the button back.
    state->setDisplayName("Ada Lovelace");
    state->setEmail("ada@example.org");
    ASSERT_TRUE(loadView());
    settle();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(harness.window(), k);
        settle();
    };
    // With no item in focus this gives an empty name, not a null access.
    const auto focusedName = [&] {
        QQuickItem* item = harness.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    QQuickItem* button = harness.find("create-account-button");
    ASSERT_TRUE(button);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(node && node->actionInterface());
    EXPECT_TRUE(node->state().disabled);
    EXPECT_FALSE(node->state().focusable);
    EXPECT_FALSE(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press is tried although it is not offered, and the Return key is sent straight to the
    // button without focus; neither route may get past the disabled state.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    settle();
    EXPECT_TRUE(identity->displayNames.isEmpty()) << "no account from a disabled button";

    // Starts on the item just before the button in the tab order, so one Tab shows whether the
    // button is passed over.
    harness.find("marketing-consent-text")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_NE(focusedName(), "create-account-button") << "Tab passes a disabled button";

    harness.find("marketing-consent-checkbox")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(state->marketingConsent());
    // The same accessibility node is asked again, so its state must follow the item live.
    EXPECT_FALSE(node->state().disabled);
    EXPECT_TRUE(node->state().focusable);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "marketing-consent-text");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "create-account-button");
    key(Qt::Key_Return);
    EXPECT_EQ(identity->displayNames, QList<QString>{"Ada Lovelace"});
}

TEST_F(SignUpViewTest, TheNameFieldTakesFocusAfterAThirdOfASecond)
{
    ASSERT_TRUE(loadView());
    EXPECT_FALSE(harness.property("sign-up-view", "nameIsResponder").toBool());
    advance(300);
    EXPECT_TRUE(harness.property("sign-up-view", "nameIsResponder").toBool());
}

TEST_F(SignUpViewTest, WhileTheProfileIsSentTheLoadingViewCoversTheForm)
{
    state->setDisplayName("Ada Lovelace");
    state->setEmail("ada@example.org");
    state->setMarketingConsent(true);
    ASSERT_TRUE(loadView());
    EXPECT_FALSE(harness.property("sign-in-loading-view", "visible").toBool());

    ASSERT_TRUE(harness.click("create-account-button"));
    // The store turns busy at once, but the state copies that one turn later, so the view needs
    // exactly one turn. Running until idle would finish the request and hide the loading view
    // again.
    ASSERT_TRUE(userStore->isUpdatingProfile());
    scheduler.runOneTurn();
    EXPECT_TRUE(harness.property("sign-in-loading-view", "visible").toBool());
    auto* form = harness.find("sign-up-form");
    ASSERT_TRUE(form);
    // Accessible is an attached type, so the property lookup needs the form's QML context to
    // resolve the name. Ignoring the covered form keeps a screen reader from reaching fields
    // behind the loading view.
    EXPECT_TRUE(QQmlProperty(form, "Accessible.ignored", qmlContext(form)).read().toBool());

    runUntilIdle();
    EXPECT_FALSE(harness.property("sign-in-loading-view", "visible").toBool());
}

// The button row stays 4 points above the keyboard, or above the bottom edge without one.
TEST_F(SignUpViewTest, TheButtonRowRidesFourPointsAboveTheKeyboard)
{
    ASSERT_TRUE(loadView());
    auto* button = harness.find("create-account-button");
    ASSERT_TRUE(button);
    // Measured in scene coordinates at the button's lower edge and worked out anew on each call,
    // as the button moves.
    const auto bottom = [&] { return button->mapToScene(QPointF(0, button->height())).y(); };
    const double screen = harness.find("sign-up-view")->height();
    EXPECT_DOUBLE_EQ(bottom(), screen - 4);

    harness.root()->setProperty("keyboardRect", QRectF(0, screen - 300, 390, 300));
    settle();
    // The keyboard's top is 300 above the screen's bottom, and 4 more gives screen - 304.
    EXPECT_DOUBLE_EQ(bottom(), screen - 304);

    harness.root()->setProperty("keyboardRect", QRectF(0, screen, 390, -20));
    settle();
    EXPECT_DOUBLE_EQ(bottom(), screen - 4) << "a negative height counts as no keyboard";
}

// The main edition has no in-app messaging service: its consent link opens the privacy page in the
// web sheet, as phone entry does, instead of a help article that nothing could show.
TEST_F(SignUpViewTest, TheConsentTextOpensThePrivacyPageAndDoesNotToggleTheBox)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("marketing-consent-text"));
    settle();
    EXPECT_FALSE(state->marketingConsent());
    // The sheet must exist before its title and address are read; the empty call list shows that
    // nothing went to the messaging fake.
    ASSERT_TRUE(harness.find("web-page-sheet"));
    EXPECT_EQ(harness.text("web-page-sheet-title"), "Privacy Notice");
    EXPECT_EQ(harness.text("web-page-sheet-url"), "https://lumra.example/privacy");
    EXPECT_TRUE(messaging.calls().isEmpty());
}

TEST_F(SignUpViewTest, TheFieldsAndTheConsentLinkReadAsWordsAndTheFieldsTakeTyping)
{
    ASSERT_TRUE(loadView());
    QAccessibleInterface* link =
        QAccessible::queryAccessibleInterface(harness.find("marketing-consent-text"));
    ASSERT_TRUE(link);
    // A < in the accessible name would mean that markup is read aloud along with the words.
    EXPECT_FALSE(link->text(QAccessible::Name).contains('<')) << link->text(QAccessible::Name).toStdString();
    EXPECT_TRUE(link->text(QAccessible::Name)
                    .endsWith(kit::LocalizedString::text("sign_up_marketing_consent_privacy_notice")));
    // The consent is read once, as the box's name; the link reads only its own words.
    const QString consent = kit::LocalizedString::text("sign_up_marketing_consent");
    QAccessibleInterface* consentBox =
        QAccessible::queryAccessibleInterface(harness.find("marketing-consent-checkbox"));
    ASSERT_TRUE(consentBox);
    EXPECT_EQ(consentBox->text(QAccessible::Name), consent);
    EXPECT_FALSE(link->text(QAccessible::Name).contains(consent))
        << link->text(QAccessible::Name).toStdString();

    // A screen reader types the name and the address; the profile gets them as from the keyboard.
    for (const auto& [field, typed] : {std::pair{"full-name-field-input", "Ada Lovelace"},
                                       std::pair{"email-field-input", "ada@example.org"}}) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(harness.find(field));
        ASSERT_TRUE(node && node->editableTextInterface()) << field;
        EXPECT_TRUE(node->state().editable);
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
        // Replaces from 0 to the current character count, so the whole old text goes, whatever the
        // field held.
        node->editableTextInterface()->replaceText(0, node->textInterface()->characterCount(), typed);
    }
    settle();
    EXPECT_EQ(state->displayName(), "Ada Lovelace");
    EXPECT_EQ(state->email(), "ada@example.org");

    // The box turns by a screen reader's toggle as by its press.
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(harness.find("marketing-consent-checkbox"));
    ASSERT_TRUE(box && box->actionInterface());
    for (const QString& action :
         {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
        // Read anew in each round, so each action must flip the box from where the last one left
        // it: off to on by toggle, then on to off by press.
        const bool before = state->marketingConsent();
        ASSERT_TRUE(box->actionInterface()->actionNames().contains(action)) << action.toStdString();
        box->actionInterface()->doAction(action);
        settle();
        EXPECT_EQ(state->marketingConsent(), !before) << action.toStdString();
        EXPECT_EQ(box->state().checked, !before) << action.toStdString();
    }
}

TEST_F(SignUpViewTest, CancellingAsksFirstAndYesLeavesAGuest)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("sign-up-cancel-button"));
    runUntilIdle();
    ASSERT_EQ(alertRecorder.alerts.size(), 1);
    const auto alert = alertRecorder.alerts[0];
    EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::signIn);
    EXPECT_EQ(alert.title, "Stop creating your account?");
    EXPECT_EQ(alert.message, "The details you entered will be lost.");
    ASSERT_TRUE(alert.primaryAction);
    EXPECT_EQ(alert.primaryAction->title, "Yes");
    EXPECT_EQ(alert.primaryAction->style, kit::LumraAlert::ActionStyle::destructive);
    ASSERT_TRUE(alert.cancelAction);
    EXPECT_EQ(alert.cancelAction->title, "No");

    // Calling the handler stands in for pressing Yes. No turn is run afterwards, so the guest flag
    // and the missing user must be in place when it returns.
    alert.primaryAction->handler();
    EXPECT_TRUE(userStore->isGuestUser());
    EXPECT_FALSE(userStore->user());
}

// The box's inside, as drawn: the colours of its pixels inside the outline.
QSet<QRgb> insideColours(testsupport::QmlHarness& harness, const QString& name)
{
    auto* box = harness.find(name);
    if (!box)
        return {};
    // The grab is in device pixels and the box in scene units, so the ratio of the widths converts
    // between them; at a ratio of 2, 10 units are 20 pixels.
    const QImage image = harness.window()->grabWindow();
    const qreal ratio = image.width() / qreal(harness.window()->width());
    // 2 units are left off each side to keep the outline out.
    const QRectF inside = box->mapRectToScene(QRectF(2, 2, box->width() - 4, box->height() - 4));
    QSet<QRgb> colours;
    // Rounding inwards keeps out pixels that lie partly outside: an area from 19.5 to 49.5 is read
    // from pixel 20 to pixel 48.
    for (int y = qCeil(inside.top() * ratio); y < qFloor(inside.bottom() * ratio); ++y)
        for (int x = qCeil(inside.left() * ratio); x < qFloor(inside.right() * ratio); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// An unticked box shows no tick in either appearance; a ticked one shows it.
TEST_F(SignUpViewTest, OnlyATickedBoxShowsTheTickInBothAppearances)
{
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        // The state outlives the unload at the end of each round, so the second round would start
        // ticked without this.
        state->setMarketingConsent(false);
        ASSERT_TRUE(loadView());
        auto* tick = harness.find("marketing-consent-tick");
        ASSERT_TRUE(tick);
        EXPECT_FALSE(tick->isVisible()) << dark;
        // One colour, and that the row's background: the set comparison fails on a single
        // differing pixel.
        const QSet<QRgb> unticked = insideColours(harness, "marketing-consent-checkbox");
        const QColor background = harness.property("marketing-consent-row", "color").value<QColor>();
        EXPECT_EQ(unticked, QSet<QRgb>{background.rgb()}) << "nothing drawn inside, dark: " << dark;
        // The sign-in overlay's background, for the screenshots.
        harness.window()->setColor(background);
        harness.saveScreenshot(dark ? "sign-up-dark" : "sign-up-light");

        ASSERT_TRUE(harness.click("marketing-consent-checkbox"));
        settle();
        ASSERT_TRUE(state->marketingConsent());
        EXPECT_TRUE(tick->isVisible()) << dark;
        // More than one colour is enough, since smoothing can give the tick's edges further
        // shades.
        EXPECT_GT(insideColours(harness, "marketing-consent-checkbox").size(), 1) << "the tick on the box";
        harness.saveScreenshot(dark ? "sign-up-dark-ticked" : "sign-up-light-ticked");
        // The next round loads the view afresh with the other appearance already set.
        unload();
    }
}

class QorinSignUpViewTest : public SignUpViewTest {
protected:
    QorinSignUpViewTest()
        : SignUpViewTest(QStringLiteral("qorin"))
    {
    }
};

TEST_F(QorinSignUpViewTest, OtherEditionsOpenTheHelpArticleAndTurnTheTickedBoxGreen)
{
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(harness.property("sign-up-extra-info", "visible").toBool());
    ASSERT_TRUE(harness.click("marketing-consent-text"));
    settle();
    ASSERT_EQ(messaging.calls().size(), 1);
    EXPECT_EQ(messaging.calls()[0].operation, "presentHelpArticle");
    EXPECT_EQ(messaging.calls()[0].arguments, QVariantList{"6001102"});
    // The edition chooses one way or the other: with the article requested, no web sheet may open.
    EXPECT_FALSE(harness.find("web-page-sheet"));

    state->setMarketingConsent(true);
    settle();
    auto* box = harness.find("marketing-consent-checkbox");
    ASSERT_TRUE(box);
    auto* border = box->property("border").value<QObject*>();
    ASSERT_TRUE(border);
    // The opposite of the main edition, where the outline's colour differs from the fill once
    // ticked.
    EXPECT_EQ(box->property("color").value<QColor>(), border->property("color").value<QColor>());
}

TEST_F(QorinSignUpViewTest, TheCancelAlertHasNoMessageOutsideTheMainEdition)
{
    ASSERT_TRUE(loadView());
    ASSERT_TRUE(harness.click("sign-up-cancel-button"));
    ASSERT_EQ(alertRecorder.alerts.size(), 1);
    EXPECT_EQ(alertRecorder.alerts[0].message, QString());
}

} // namespace
} // namespace shelltest
