#include "app_under_test.h"
#include "first_steps.h"
#include "sample_backend_process.h"
#include "scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// Forms filled in through the channels people use without a finger: a screen reader's user with nothing
// but the accessibility bus, and a keyboard user with nothing but keys through the X server. Only on the
// real window.
class FormWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Scenario::onRealWindow())
            GTEST_SKIP() << "only on the real window, with its X server and accessibility bus";
    }
};

const QString button = QStringLiteral("push button");
const QString radioButton = QStringLiteral("radio button");
const QString nickname = QStringLiteral("Council meetings");

// The favourite places the backend keeps for the user, as it stores them.
QJsonArray storedFavourites(const SampleBackendProcess& backend)
{
    return backend.storedFavourites().value(0);
}

// The backend keeps one favourite of no fixed kind under the nickname.
bool keptUnderTheNickname(const SampleBackendProcess& backend)
{
    const QJsonArray kept = storedFavourites(backend);
    return kept.size() == 1 && kept.at(0).toObject().value(QLatin1String("type")).toString() == u"other" &&
           QJsonDocument(kept.at(0).toObject()).toJson().contains(nickname.toUtf8());
}

// The editor's kind chips as drawn: side by side, none over another, each title whole inside its chip.
bool kindsDrawnApart(const Scenario& s)
{
    QList<QRectF> chips;
    for (int kind = 0; kind < 4; ++kind) {
        const QString name = QStringLiteral("favourite-kind-") + QString::number(kind);
        const QQuickItem* chip = s.item(name);
        const QQuickItem* title = s.item(name + QStringLiteral("-title"));
        if (!chip || !chip->isVisible())
            continue;
        if (!title)
            return false;
        const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
        if (!box.contains(title->mapRectToScene(QRectF(0, 0, title->width(), title->height()))) ||
            title->width() + 0.5 < title->implicitWidth())
            return false;
        chips << box;
    }
    for (int i = 1; i < chips.size(); ++i)
        if (chips[i].left() < chips[i - 1].right() + 15 - 0.01)
            return false;
    return chips.size() >= 2;
}

// In the edition with favourites, by the bus alone: signs up with a new mobile number, finds a place by
// typing its name, stars it, hears its kinds, tries another kind and comes back to one of no fixed kind,
// types its nickname and keeps it.
TEST_F(FormWalk, AScreenReadersUserOfTheQorinEditionSignsUpAndKeepsAPlaceUnderANickname)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("qorin-bus-walk-favourite"), [&app] { return app.window(); });

    ASSERT_TRUE(s.hear("the choice heard", QStringLiteral("Continue as guest")));
    ASSERT_TRUE(s.busPress("sign in", BusNode::named(button, QStringLiteral("Sign in with mobile"))));
    ASSERT_TRUE(s.busRead("its title, a heading",
                          BusNode::named(QStringLiteral("heading"), QStringLiteral("Sign in with mobile")),
                          QStringLiteral("a heading"), [](const QJsonObject&) { return true; }));
    ASSERT_TRUE(
        s.busType("the mobile number", QStringLiteral("Mobile number"), QStringLiteral("0412 345 691")));
    ASSERT_TRUE(s.busPress("continue", BusNode::named(button, QStringLiteral("Continue"))));
    QString code;
    ASSERT_TRUE(waitForSentCode(s, app.backend(), code));
    ASSERT_TRUE(s.busType("the code", QStringLiteral("Verification code"), code));
    ASSERT_TRUE(s.busPress("verify", BusNode::named(button, QStringLiteral("Verify code"))));
    ASSERT_TRUE(s.busRead("the new account asked for",
                          BusNode::named(QStringLiteral("heading"), QStringLiteral("Create an account")),
                          QStringLiteral("a heading"), [](const QJsonObject&) { return true; }));
    ASSERT_TRUE(s.busType("the name", QStringLiteral("Full name"), QStringLiteral("Ada Tester")));
    ASSERT_TRUE(s.busType("the email", QStringLiteral("Email"), QStringLiteral("ada@example.com")));
    ASSERT_TRUE(
        s.busAct("agree to the news",
                 BusNode::matching(QStringLiteral("check box"), QStringLiteral("I have read and agree.*")),
                 QStringLiteral("Toggle")));
    ASSERT_TRUE(s.busPress("create the account", BusNode::named(button, QStringLiteral("Create account"))));
    ASSERT_TRUE(s.hear("the map heard", QStringLiteral("Where to?")));

    // A place by its name, starred.
    ASSERT_TRUE(s.busPress("open the search", BusNode::named(button, QStringLiteral("Where to?"))));
    ASSERT_TRUE(s.see("the search screen", "search-destination-view"));
    ASSERT_TRUE(s.busType("type a name", QStringLiteral("Where to?"), QStringLiteral("Town Hall")));
    ASSERT_TRUE(s.busPress("choose it", BusNode::matching(button, QStringLiteral("Town Hall.*"))));
    ASSERT_TRUE(s.hear("its card heard", QStringLiteral("Selected place")));
    ASSERT_TRUE(s.busPress("star it", BusNode::named(button, QStringLiteral("Add to favourites"))));

    // The kinds, one chosen; a place of no fixed kind takes a nickname.
    ASSERT_TRUE(s.see("the editor", "edit-favourite-view"));
    ASSERT_TRUE(s.waitUntil("the kinds", "the kind chips side by side, each title whole in its chip",
                            [&] { return kindsDrawnApart(s); }));
    const auto checked = [](const QJsonObject& node) {
        return node.value(QLatin1String("states")).toArray().contains(QStringLiteral("checked"));
    };
    ASSERT_TRUE(s.busRead("no fixed kind chosen", BusNode::named(radioButton, QStringLiteral("Other")),
                          QStringLiteral("checked"), checked));
    ASSERT_TRUE(s.busPress("education", BusNode::named(radioButton, QStringLiteral("Education"))));
    ASSERT_TRUE(s.busRead("education chosen", BusNode::named(radioButton, QStringLiteral("Education")),
                          QStringLiteral("checked"), checked));
    ASSERT_TRUE(s.waitUntil("no nickname", "the nickname gone with a fixed kind", [&] {
        const QQuickItem* field = s.item(QStringLiteral("edit-favourite-nickname"));
        return !field || !field->isVisible();
    }));
    ASSERT_TRUE(s.busPress("back to no fixed kind", BusNode::named(radioButton, QStringLiteral("Other"))));
    ASSERT_TRUE(s.busType("the nickname", QStringLiteral("Nickname"), nickname));
    ASSERT_TRUE(s.busPress("keep it", BusNode::named(button, QStringLiteral("Add to favourites"))));
    ASSERT_TRUE(s.waitUntil("kept", "the backend keeping the place under its nickname", [&] {
        return keptUnderTheNickname(app.backend());
    })) << QJsonDocument(storedFavourites(app.backend())).toJson().toStdString();
    ASSERT_TRUE(s.hear("starred heard", QStringLiteral("Remove from favourites")));
    // Back in the place's card, not on the map's buttons it carries.
    ASSERT_TRUE(s.busFocus("the focus back in its card", "on a control of the place's card",
                           [&](const QJsonObject& node) {
                               return !node.value(QLatin1String("name")).toString().isEmpty() &&
                                      focusWithin(app.window(), QStringLiteral("search-result-card-panel"));
                           }));
}

// The same with the keyboard alone, through the X server: Tab to each control, the number, the code,
// the name and the e-mail typed, space on the consent, Return on Create account; then the place, its
// kind chosen with space, its nickname typed and Return on the save button.
TEST_F(FormWalk, AKeyboardUserOfTheQorinEditionSignsUpAndKeepsAPlaceUnderANickname)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("qorin-keyboard-walk-favourite"), [&app] { return app.window(); });

    ASSERT_TRUE(s.see("the choice of signing in", "sign-in-with-mobile-button"));
    ASSERT_TRUE(s.keyTo("to sign in", QStringLiteral("Tab"), QStringLiteral("Sign in with mobile")));
    ASSERT_TRUE(s.key("sign in", QStringLiteral("Return")));
    ASSERT_TRUE(s.keyTo("to the number", QStringLiteral("Tab"), QStringLiteral("Mobile number")));
    ASSERT_TRUE(s.typeKeys("the mobile number", QStringLiteral("0412 345 692")));
    ASSERT_TRUE(s.keyTo("to continue", QStringLiteral("Tab"), QStringLiteral("Continue")));
    ASSERT_TRUE(s.key("continue", QStringLiteral("Return")));
    QString code;
    ASSERT_TRUE(waitForSentCode(s, app.backend(), code));
    ASSERT_TRUE(s.keyTo("to the code", QStringLiteral("Tab"), QStringLiteral("Verification code")));
    ASSERT_TRUE(s.typeKeys("the code", code));
    ASSERT_TRUE(s.keyTo("to verify", QStringLiteral("Tab"), QStringLiteral("Verify code")));
    ASSERT_TRUE(s.key("verify", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the sign-up", "full-name-field-input"));
    ASSERT_TRUE(s.keyTo("to the name", QStringLiteral("Tab"), QStringLiteral("Full name")));
    ASSERT_TRUE(s.typeKeys("the name", QStringLiteral("Ada Tester")));
    ASSERT_TRUE(s.keyTo("to the email", QStringLiteral("Tab"), QStringLiteral("Email")));
    ASSERT_TRUE(s.typeKeys("the email", QStringLiteral("ada@example.com")));
    ASSERT_TRUE(s.keyTo("to the consent", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral("I have read and agree.*"))));
    ASSERT_TRUE(s.key("agree to the news", QStringLiteral("space")));
    ASSERT_TRUE(s.keyTo("to create", QStringLiteral("Tab"), QStringLiteral("Create account")));
    ASSERT_TRUE(s.key("create the account", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the map", "dashboard-search-bar"));

    // A place by its name, starred.
    ASSERT_TRUE(s.keyTo("to the search", QStringLiteral("Tab"), QStringLiteral("Where to?"), 120));
    ASSERT_TRUE(s.key("open the search", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the search screen", "search-destination-view"));
    ASSERT_TRUE(s.typeKeys("type a name", QStringLiteral("Town Hall")));
    // Return ends the typing: the focus goes on past the field to a control that shows, also as the
    // results come in under it.
    ASSERT_TRUE(s.key("end the typing", QStringLiteral("Return")));
    ASSERT_TRUE(s.waitUntil("the results", "a place listed", [&] {
        const QQuickItem* row = s.item(QStringLiteral("search-result-row-0"));
        return row && row->isVisible();
    }));
    ASSERT_TRUE(
        s.keyTo("to the place", QStringLiteral("Tab"), QRegularExpression(QStringLiteral("Town Hall.*"))));
    ASSERT_TRUE(s.key("choose it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("its card", "search-result-card"));
    ASSERT_TRUE(s.keyTo("to the star", QStringLiteral("Tab"), QStringLiteral("Add to favourites")));
    ASSERT_TRUE(s.key("star it", QStringLiteral("Return")));

    // A kind chosen with space, then no fixed kind again, its nickname typed, kept.
    ASSERT_TRUE(s.see("the editor", "edit-favourite-view"));
    ASSERT_TRUE(s.waitUntil("the kinds", "the kind chips side by side, each title whole in its chip",
                            [&] { return kindsDrawnApart(s); }));
    ASSERT_TRUE(s.keyTo("to education", QStringLiteral("Tab"), QStringLiteral("Education")));
    ASSERT_TRUE(s.key("education", QStringLiteral("space")));
    ASSERT_TRUE(s.waitUntil("education chosen", "the education chip chosen, no nickname", [&] {
        const QQuickItem* field = s.item(QStringLiteral("edit-favourite-nickname"));
        return s.property("favourite-kind-2", "chosen").toBool() && (!field || !field->isVisible());
    }));
    ASSERT_TRUE(s.keyTo("to no fixed kind", QStringLiteral("Tab"), QStringLiteral("Other")));
    ASSERT_TRUE(s.key("no fixed kind", QStringLiteral("space")));
    ASSERT_TRUE(s.keyTo("to the nickname", QStringLiteral("Tab"), QStringLiteral("Nickname")));
    // The field holds the place's name: cleared first, as a person selects it and types over it.
    ASSERT_TRUE(s.key("select the name", QStringLiteral("ctrl+a")));
    ASSERT_TRUE(s.typeKeys("the nickname", nickname));
    ASSERT_TRUE(s.keyTo("to keep it", QStringLiteral("Tab"), QStringLiteral("Add to favourites")));
    ASSERT_TRUE(s.key("keep it", QStringLiteral("Return")));
    ASSERT_TRUE(s.waitUntil("kept", "the backend keeping the place under its nickname", [&] {
        return keptUnderTheNickname(app.backend());
    })) << QJsonDocument(storedFavourites(app.backend())).toJson().toStdString();
}

} // namespace
} // namespace scenarios
