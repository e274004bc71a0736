/*
 * Runs the favourite-edit flow together with the map controller and the card coordinator, and
 * checks the results in the view state, the chosen search result, the pins, the stop marker and
 * the calls made to the editor store. The base test class works without an editor store and covers
 * the sign-in gate and the nickname limit. The derived class gives the flow a store that only
 * logs, so a test that needs a saved favourite adds it to the map's favourites itself. Changes
 * travel through the coordinator in later turns, so the helpers settle before they read pins or
 * cards.
 */
#include "../cards/cards_fixture.h"

#include "backend/identity_provider.h"
#include "backend/user_store.h"
#include "cards/map_presentation_controller.h"
#include "favourites/favourite_edit_flow.h"
#include "kit/localized_string.h"
#include "map/favourite_pin_on_map_annotation.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"

using namespace cardstest;

namespace {

// The favourite-edit flow over the map screen's controller and the card trio, with its coordinator
// settled.
class FavouriteEditFlowTest : public CardsFixture {
protected:
    FavouriteEditFlowTest() { settle(); }
    ~FavouriteEditFlowTest() override
    {
        // The flow goes first because it was built on the controller's actions.
        m_flow.reset();
        m_controller.reset();
    }

    // The flow keeps its edits in editor; none: no favourites store.
    void build(cards::FavouriteEditorStore* editor)
    {
        start();
        m_controller = std::make_unique<cards::MapPresentationController>(
            *m_coordinator,
            cards::MapPresentationController::Services{m_user, m_configuration, m_location, false});
        // The controller must already exist, since the flow takes its actions from it.
        m_flow = std::make_unique<favourites::FavouriteEditFlow>(
            *m_coordinator, m_controller->actions(),
            favourites::FavouriteEditFlow::Services{m_user, m_appAlerts, editor});
    }
    // The flow without a favourites store, on an 800-point editFlow.
    favourites::FavouriteEditFlow& flow()
    {
        // Built on first use and then kept. A flow that build() has already made is returned as it
        // is, with whatever editor store it was given.
        if (!m_flow) {
            build(nullptr);
            m_controller->setScreenHeight(800);
            settle();
        }
        return *m_flow;
    }
    // Opens the gate: until this is called, the favourite actions are held back and raise an
    // alert.
    void signIn()
    {
        m_user.setUser(model::User{QStringLiteral("u1"), QStringLiteral("+61400000000"), {}, {}});
    }
    // Records every alert request sent while the test runs.
    QList<kit::LumraAlert::Alert> m_alerts;
    // Declared after m_alerts, so it is destroyed first and its callback cannot append to a list
    // that is gone.
    rx::Cancellable m_alertWatch = m_appAlerts.presentAlertPublisher().publisher().sink(
        [this](const kit::LumraAlert::Alert& alert) { m_alerts.append(alert); });

    std::shared_ptr<backend::ScriptedIdentityService> m_identityService =
        std::make_shared<backend::ScriptedIdentityService>();
    // Initialised from m_identityService, so it has to stay below it. It also has to stay above
    // the controller and the flow, which are given this user store.
    backend::UserStore m_user{backend::FirebaseProvider::create(m_identityService, m_defaults,
                                                                backend::FirebaseProvider::Options{true}),
                              m_defaults};
    std::unique_ptr<cards::MapPresentationController> m_controller;
    std::unique_ptr<favourites::FavouriteEditFlow> m_flow;
};

// --- The sign-in gate ---

TEST_F(FavouriteEditFlowTest, FavouriteActionsWaitForSignIn)
{
    auto& editFlow = flow();
    // Each card holds back its own coordinator action, so that sign-in resumes the right one.
    editFlow.favouriteStop();
    EXPECT_EQ(viewState().heldFavouriteItemAction(), ViewState::FavouriteItemAction::pointOfInterest);
    // Only one favourite action is held at a time: this request replaces the stop's, so a sign-in
    // now would resume the chosen place.
    editFlow.favouriteChosenPlace();
    EXPECT_EQ(viewState().heldFavouriteItemAction(), ViewState::FavouriteItemAction::searchItem);
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    EXPECT_TRUE(viewState().shouldContinueHandleFavouriteItem());
    // Adding has a mark of its own beside the held action. The picking itself has not begun, so
    // the flag for adding through search stays false.
    editFlow.handleAddNewFavouriteAction();
    EXPECT_TRUE(viewState().shouldContinueHandleAddFavouriteItem());
    EXPECT_FALSE(viewState().isAddNewFavouriteViaLocationSearch());
    // One alert for each of the three refused requests. The first is examined below, and its
    // cancel clears the marks left by the later ones as well.
    ASSERT_EQ(m_alerts.size(), 3);
    const auto& alert = m_alerts[0];
    EXPECT_EQ(alert.id, kit::LumraAlert::LumraAlertId::signIn);
    EXPECT_EQ(alert.title, kit::LocalizedString::SignInRequired::offers_title());
    EXPECT_EQ(alert.message, kit::LocalizedString::SignInRequired::offers_message());
    ASSERT_TRUE(alert.primaryAction && alert.cancelAction);

    // Its sign-in button asks the shell for sign-in and keeps the marks; cancel clears both.
    QList<bool> signInRequests;
    rx::Cancellable watch =
        m_user.requiresSignInPublisher().publisher().sink([&](bool value) { signInRequests.append(value); });
    alert.primaryAction->handler();
    EXPECT_EQ(signInRequests, QList<bool>{true});
    EXPECT_TRUE(viewState().shouldContinueHandleFavouriteItem());
    alert.cancelAction->handler();
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());
    EXPECT_FALSE(viewState().shouldContinueHandleAddFavouriteItem());

    // Signed in, the action runs and adding a favourite opens destination search for its place.
    signIn();
    int searches = 0;
    rx::Cancellable searchWatch =
        viewState().presentSearchDestinationView().publisher().sink([&](rx::Unit) { ++searches; });
    // Cancel has cleared the marks, so signing in has nothing to resume and the actions are called
    // again from here.
    m_store->setSelectedSearchResult(place("p1"));
    editFlow.favouriteChosenPlace();
    // The chosen place's editor opens on a draft favourite of it.
    EXPECT_TRUE(viewState().editFavoutiteItemCardPresented());
    EXPECT_TRUE(std::dynamic_pointer_cast<const model::FavouriteItem>(m_store->selectedSearchResult()));
    editFlow.handleAddNewFavouriteAction();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(viewState().isAddNewFavouriteViaLocationSearch());
    EXPECT_FALSE(viewState().shouldContinueHandleFavouriteItem());
    // Still the three alerts from before sign-in; a signed-in user gets none.
    EXPECT_EQ(m_alerts.size(), 3);
}

// --- The favourite editor ---

class RecordingFavouriteEditorStore final : public cards::FavouriteEditorStore {
public:
    // One entry per call, in order. Nothing is stored, so a save logged here does not add the
    // place to the map's favourites, and a delete does not remove it.
    QStringList log;
    void saveFavourite(const Item& item) override { log.append(QStringLiteral("save ") + describe(item)); }
    void deleteFavourite(const Item& item) override
    {
        log.append(QStringLiteral("delete ") + describe(item));
    }

private:
    // A place gives its bare id and a stop gets a prefix, so saving f1 and then s1 logs "save f1"
    // and "save stop s1". A null place pointer reads "none" and an empty item "nothing".
    static QString describe(const Item& item)
    {
        if (const auto* place = std::get_if<LocationSearchResultPtr>(&item))
            return *place ? (*place)->id() : QStringLiteral("none");
        if (const auto* stop = std::get_if<model::PointOfInterest>(&item))
            return QStringLiteral("stop ") + stop->id;
        return QStringLiteral("nothing");
    }
};

class FavouriteEditorTest : public FavouriteEditFlowTest {
protected:
    FavouriteEditorTest()
    {
        build(&m_editorStore);
        settle();
    }
    // After the id come the name, the origin name and the address: this favourite is called Home,
    // its origin name is 1 Main St and it has no address. Each call makes a new object, even for
    // the same id.
    static std::shared_ptr<const model::FavouriteItem> favourite(const QString& id)
    {
        return std::make_shared<const model::FavouriteItem>(id, QStringLiteral("Home"),
                                                            QStringLiteral("1 Main St"), std::nullopt, -37.8,
                                                            144.9, model::FavouriteType::home);
    }
    // Makes the id count as saved by adding it straight to the favourites the map reads, without
    // going through the flow or its log.
    void saveAsFavourite(const QString& id)
    {
        m_favourites.mapPlaces.append(map::FavouritePlace{id, QStringLiteral("Home"), std::nullopt, -37.8,
                                                          144.9, model::FavouriteType::home});
    }
    // The favourite mark of the place's pin on the map, once the coordinator has drawn it.
    std::optional<bool> pinFavourited(const QString& id)
    {
        settle();
        for (const auto& pin : mapStore().pins()) {
            if (pin && pin->pointId() == id) {
                // A pin of another class counts as not favourited. As nullopt is kept for a
                // missing pin, comparing the result with false also proves that the pin is on the
                // map.
                const auto favouritePin = std::dynamic_pointer_cast<map::FavouritePinOnMapAnnotation>(pin);
                return favouritePin && favouritePin->favourited();
            }
        }
        return std::nullopt;
    }
    // The chosen place was replaced by a plain copy of the place with this id.
    void expectPlainChosenPlace(const QString& id)
    {
        const auto plain =
            std::dynamic_pointer_cast<const model::DestinationResult>(m_store->selectedSearchResult());
        // A failed ASSERT leaves only this helper, not the test that called it, so a caller that
        // goes on to use the chosen place needs its own check.
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->id(), id);
        EXPECT_EQ(plain->type(), QString());
    }
    // The open stop card, its marker in editing, with the editor over it.
    std::shared_ptr<FakeStopDetailsStore> editStop(const QString& id)
    {
        viewState().presentPointOfInterestDetailsCard().send(stop(id));
        settle();
        // Asks the coordinator directly. No user is signed in here, so going through the flow's
        // own favourite action would stop at the sign-in alert.
        m_coordinator->continueHandleFavouriteItemAction();
        settle();
        // The details store made last belongs to the card just opened; tests read from it which
        // stop the card was handed after an edit.
        return m_stopFactory.made.last();
    }

    RecordingFavouriteEditorStore m_editorStore;
};

TEST_F(FavouriteEditorTest, LeavingShowsTheChosenPlaceAndTheStopAsTheyAreSaved)
{
    auto& editFlow = *m_flow;
    // A place that is not saved: a plain copy of it stays chosen and its pin is unfavourited.
    m_store->setSelectedSearchResult(place("p1"));
    viewState().setEditFavoutiteItemCardPresented(true);
    editFlow.discardEditingItem();
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    expectPlainChosenPlace("p1");
    EXPECT_EQ(pinFavourited("p1"), false);

    // A saved favourite stays chosen as it is, its pin favourited.
    saveAsFavourite("f1");
    const auto saved = favourite("f1");
    m_store->setSelectedSearchResult(saved);
    editFlow.discardEditingItem();
    // Shared pointers compare by address, so the very same object must stay chosen, not an equal
    // copy.
    EXPECT_EQ(m_store->selectedSearchResult(), saved);
    EXPECT_EQ(pinFavourited("f1"), true);

    // A stop's marker leaves editing.
    m_store->setSelectedSearchResult(nullptr);
    // The chosen place was cleared just above, so that the stop is what the editor is left on.
    editStop("s1");
    ASSERT_TRUE(mapStore().selectedStop()->isOnEditing());
    editFlow.discardEditingItem();
    EXPECT_FALSE(mapStore().selectedStop()->isOnEditing());
    // None of the three ways of leaving above may write to the store.
    EXPECT_TRUE(m_editorStore.log.isEmpty());
}

TEST_F(FavouriteEditorTest, LeavingOrDeletingANewFavouriteGoesBackToTheSearchThatPickedItsPlace)
{
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "leave");
        // Set again in each round, because the round before has changed these states. The search
        // starts hidden, so finding it shown below is the flow's doing.
        viewState().setIsAddNewFavouriteViaLocationSearch(true);
        viewState().setSearchDestinationViewPresented(false);
        // Puts the picked place's pin on the map, so that the empty list below shows it was taken
        // away.
        setPins({pinWithId("p1")});
        m_store->setSelectedSearchResult(place("p1"));
        viewState().setEditFavoutiteItemCardPresented(true);
        if (deleting)
            m_flow->deleteFavouriteOrDraftItem(place("p1"));
        else
            m_flow->discardEditingItem();
        EXPECT_TRUE(mapStore().pins().isEmpty());
        EXPECT_TRUE(viewState().searchDestinationViewPresented());
        EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
        viewState().setIsAddNewFavouriteViaLocationSearch(false);
    }
    // The log spans both rounds: leaving adds nothing, while deleting reaches the store even
    // though p1 was only a draft.
    EXPECT_EQ(m_editorStore.log, QStringList{"delete p1"});
}

TEST_F(FavouriteEditorTest, SavingKeepsTheItemAndShowsItChosen)
{
    auto& editFlow = *m_flow;
    // A new favourite's place: chosen, its pin card shown and favourited, the picking over.
    viewState().setIsAddNewFavouriteViaLocationSearch(true);
    viewState().setEditFavoutiteItemCardPresented(true);
    const auto item = favourite("f1");
    editFlow.saveAndSelectEditedItem(item);
    EXPECT_EQ(m_store->selectedSearchResult(), item);
    EXPECT_TRUE(viewState().pinOnMapDetailInfoCardPresented());
    EXPECT_FALSE(viewState().isAddNewFavouriteViaLocationSearch());
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    EXPECT_EQ(pinFavourited("f1"), true);

    // A stop: its marker is marked favourite and its card comes back with the saved stop.
    const auto details = editStop("s1");
    // Hidden by hand, so that its return below can only come from the save.
    viewState().setPointOfInterestDetailsCardPresented(false);
    editFlow.saveAndSelectEditedItem(namedStop("s1", "Stop 1"));
    EXPECT_TRUE(mapStore().selectedStop()->isFavourited());
    ASSERT_TRUE(details->editedStop);
    EXPECT_EQ(details->editedStop->id, "s1");
    EXPECT_TRUE(viewState().pointOfInterestDetailsCardPresented());
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());

    // Anything else only closes the editor.
    viewState().setEditFavoutiteItemCardPresented(true);
    viewState().setIsAddNewFavouriteViaLocationSearch(true);
    editFlow.saveAndSelectEditedItem({});
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    EXPECT_FALSE(viewState().isAddNewFavouriteViaLocationSearch());
    // Two entries for three calls: the empty item closed the editor without being handed to the
    // store.
    EXPECT_EQ(m_editorStore.log, (QStringList{"save f1", "save stop s1"}));
}

// A favourite under a nickname goes back to the place's own name when it stops being one: deleted, or
// left unsaved.
TEST_F(FavouriteEditorTest, APlaceThatIsNoLongerAFavouriteTakesBackItsOwnName)
{
    // Shown as Gran's, with Queen Victoria Market as its origin name. It is not among the map's
    // favourites, so leaving the editor treats it as unsaved.
    const auto nicknamed = std::make_shared<const model::FavouriteItem>(
        QStringLiteral("f2"), QStringLiteral("Gran's"), QStringLiteral("Queen Victoria Market"),
        QStringLiteral("513 Elizabeth St"), -37.8, 144.9, model::FavouriteType::other);
    for (const bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "delete" : "leave unsaved");
        // Chosen again in each round, since the round before left a plain copy in its place.
        m_store->setSelectedSearchResult(nicknamed);
        viewState().setEditFavoutiteItemCardPresented(true);
        if (deleting)
            m_flow->deleteFavouriteOrDraftItem(nicknamed);
        else
            m_flow->discardEditingItem();
        expectPlainChosenPlace("f2");
        // Needed although the helper has checked the place, because a failure in there does not
        // stop this test before the pointer is used.
        ASSERT_TRUE(m_store->selectedSearchResult());
        EXPECT_EQ(m_store->selectedSearchResult()->name(), "Queen Victoria Market");
        EXPECT_EQ(m_store->selectedSearchResult()->address(), "513 Elizabeth St");
    }
}

TEST_F(FavouriteEditorTest, DeletingShowsThePlaceAndTheStopUnfavourited)
{
    auto& editFlow = *m_flow;
    saveAsFavourite("f1");
    m_store->setSelectedSearchResult(favourite("f1"));
    viewState().setEditFavoutiteItemCardPresented(true);
    // This is a different object from the chosen one with the same id, so the flow cannot rely on
    // comparing pointers. The logging store leaves f1 among the map's favourites, so the pin's
    // lost mark has to come from the flow itself.
    editFlow.deleteFavouriteOrDraftItem(favourite("f1"));
    expectPlainChosenPlace("f1");
    EXPECT_EQ(pinFavourited("f1"), false);
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());

    m_store->setSelectedSearchResult(nullptr);
    const auto details = editStop("s1");
    // Marked by hand, so that the false below is a real change.
    mapStore().selectedStop()->setIsFavourited(true);
    editFlow.deleteFavouriteOrDraftItem(namedStop("s1", "Stop 1"));
    EXPECT_FALSE(mapStore().selectedStop()->isFavourited());
    EXPECT_FALSE(mapStore().selectedStop()->isOnEditing());
    ASSERT_TRUE(details->editedStop);
    EXPECT_FALSE(viewState().editFavoutiteItemCardPresented());
    EXPECT_EQ(m_editorStore.log, (QStringList{"delete f1", "delete stop s1"}));
}

// --- The nickname ---

TEST_F(FavouriteEditFlowTest, TheNicknameRefusesATextLongerThanItsLimitOnTheNextTurn)
{
    auto& nickname = *flow().nickNameInputModel();
    EXPECT_EQ(nickname.limit(), 25);
    // The last accepted text, the text then entered, and the text that must stand one turn later.
    struct Case {
        const char* name;
        QString previous;
        QString typed;
        QString kept;
    };
    const QString twentyFive(25, QLatin1Char('a'));
    // 25 letters, each with a combining accent: 50 code units, 25 characters.
    QString accented;
    // Each step adds a letter and a combining accent, two code units that form one character. A
    // limit counted in code units would see 50 and refuse the text.
    for (int i = 0; i < 25; ++i)
        accented += QStringLiteral("e\u0301");
    // A refusal brings back the whole previous text and never cuts the new one: 26 letters typed
    // over "abc" give "abc". In the last case the previous text already has 27 characters, so the
    // 28 typed are kept, and a text that starts out too long can still be edited.
    const QList<Case> cases{
        {"at the limit", "", twentyFive, twentyFive},
        {"one past the limit", "abc", twentyFive + "b", "abc"},
        {"a paste is refused whole", "home", "a very long nickname for my home", "home"},
        {"characters, not code units", "", accented, accented},
        {"a text already past the limit stays", twentyFive + "xx", twentyFive + "xxy", twentyFive + "xxy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the text to fall back on, so it has to come before setText. It takes 27 characters
        // without refusing them.
        nickname.storeText(c.previous);
        nickname.setText(c.typed);
        // The model holds even an overlong text until the turn has run, so code reading it at once
        // may see more than 25 characters.
        EXPECT_EQ(nickname.text(), c.typed);
        turn();
        EXPECT_EQ(nickname.text(), c.kept);
        // All cases share one model, so anything still pending is finished before the next case
        // begins.
        settle();
    }
}

} // namespace
