/*
 * Drives the view state behind the favourite editor, for places and for stops, and checks what a
 * save, a delete or a cancel leaves behind. A test builds an editor over a pin or a stop, changes
 * the nickname, the kind or the routes, then reads the store, the lists filled by the action
 * callbacks, or the saves the backend received. The nickname model belongs to the test class and
 * is shared by all editors of one test, so text can pass from one editor to the next. Saves and
 * load answers take effect as the scheduler runs, so it has to run before such results are read.
 */
#include "favourites_fixture.h"

#include "favourites/edit_favourite_view_state.h"
#include "kit/ui/limited_text_model.h"
#include "model/destination_result.h"

using namespace favourites_test;
using favourites::EditFavouriteViewState;
using Type = model::FavouriteType;
using Item = EditFavouriteViewState::Item;
using Status = backend::FavouritesStoreStatus;

namespace {

// A plain search result rather than a FavouriteItem, which is what makes the editor treat the
// place as new. The address is absent unless given.
std::shared_ptr<const model::LocationSearchResult> searchResult(const QString& id, const QString& name,
                                                                std::optional<QString> address = std::nullopt)
{
    return std::make_shared<model::DestinationResult>(id, model::Geometry::point(-37.8, 144.9), name,
                                                      std::move(address), QString());
}

// Joins id, kind and name, as in "g/home/Home", so that one comparison checks the number, order
// and content of the stored places.
QStringList placeKeys(const QList<model::FavouriteItem>& places)
{
    QStringList keys;
    for (const auto& p : places)
        keys.append(p.id() + QLatin1Char('/') + model::rawValue(p.type()) + QLatin1Char('/') + p.name());
    return keys;
}

// The editor as the map screen makes it: the screen's actions keep the item in the store, as the
// map screen's controller does.
class EditorTest : public FavouritesTest {
protected:
    // Each test body starts from an empty list and puts in the favourites it needs.
    EditorTest() { load({}); }

    // The pin decides the mode: a plain search result gives a new favourite, a FavouriteItem edits
    // an existing one.
    std::unique_ptr<EditFavouriteViewState>
    placeEditor(std::shared_ptr<const model::LocationSearchResult> pin)
    {
        return std::make_unique<EditFavouriteViewState>(*store, false, std::move(pin), std::nullopt, nickname,
                                                        actions());
    }
    // The flag is true and the pin null for a stop. With nullopt the editor has nothing to edit.
    std::unique_ptr<EditFavouriteViewState> stopEditor(std::optional<model::PointOfInterest> poi)
    {
        return std::make_unique<EditFavouriteViewState>(*store, true, nullptr, std::move(poi), nickname,
                                                        actions());
    }

    // The callbacks capture this, so an editor must not outlive the test object. Saving and
    // deleting are recorded and passed on to the store, while switching the kind is only recorded.
    EditFavouriteViewState::Actions actions()
    {
        EditFavouriteViewState::Actions a;
        a.backAction = [this] { ++backs; };
        a.onTrySwitchFavouriteType = [this](const model::FavouriteItem& item) { switched.append(item); };
        a.selectFavouriteItem = [this](const Item& item) {
            selected.append(item);
            store->saveFavourite(item);
        };
        a.deleteFavouriteItem = [this](const Item& item) {
            deleted.append(item);
            store->deleteFavourite(item);
        };
        a.rebuildFavouriteAnnotations = [this] { ++pinRedraws; };
        return a;
    }

    // Lives outside the editors so that typed text can outlast one of them. The limit of 25 is
    // exactly the length of "Royal Exhibition Building".
    kit::LimitedTextModel nickname{25};
    int backs = 0;
    int pinRedraws = 0;
    // Items received when a kind is chosen; they already carry the new kind, although nothing has
    // been saved.
    QList<model::FavouriteItem> switched;
    QList<Item> selected;
    QList<Item> deleted;
};

// Null for a stop, an empty item, or a place that is not a FavouriteItem. The pointer is borrowed,
// so the item must stay alive while it is used.
const model::FavouriteItem* placeOf(const Item& item)
{
    const auto* p = std::get_if<EditFavouriteViewState::LocationSearchResultPtr>(&item);
    return p ? dynamic_cast<const model::FavouriteItem*>(p->get()) : nullptr;
}

} // namespace

TEST_F(EditorTest, ANewPlaceStartsWithItsTrimmedNameCutToTheLimit)
{
    // The leading space shows that trimming comes before cutting: cut first, the 25 characters
    // would include that space and the name would end in "Buildin".
    const QString longName = u" Royal Exhibition Building and Carlton Gardens\n"_qs;
    auto editor = placeEditor(searchResult(u"place-1"_qs, longName));
    EXPECT_EQ(nickname.text(), u"Royal Exhibition Building"_qs);
    EXPECT_EQ(editor->favType(), Type::other);
    EXPECT_FALSE(editor->isEdited());
    EXPECT_TRUE(editor->canSave());

    editor->handleAddFavouriteItem();
    ASSERT_EQ(store->favouritePlaces().size(), 1);
    EXPECT_EQ(store->favouritePlaces().first().name(), u"Royal Exhibition Building"_qs);
    // The origin name keeps the raw text, with its space and line break; only the nickname is
    // trimmed and cut.
    EXPECT_EQ(store->favouritePlaces().first().originName(), longName);
    EXPECT_EQ(nickname.text(), QString());
    EXPECT_FALSE(nickname.shouldkeepPrevious());
    EXPECT_EQ(pinRedraws, 1);
}

TEST_F(EditorTest, ATextThatTheUserTypedSurvivesARebuild)
{
    auto editor = placeEditor(searchResult(u"p"_qs, u"Gym"_qs));
    // Tells the model that the text is now the user's. Without this mark the next editor would be
    // free to fill in the place's name again.
    editor->nicknameEditingChanged();
    nickname.setText(u"My gym"_qs);
    auto rebuilt = placeEditor(searchResult(u"p"_qs, u"Gym"_qs));
    EXPECT_EQ(nickname.text(), u"My gym"_qs);
    rebuilt->closeCard();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(nickname.text(), QString());
    EXPECT_FALSE(nickname.shouldkeepPrevious());
}

TEST_F(EditorTest, KindsOnOffer)
{
    // Home, work and education can each be held by one place, so a new place is not offered a kind
    // already taken. Other stays on offer in every case here.
    store->setFavouritePlaces({place(u"h"_qs, Type::home), place(u"w"_qs, Type::work)});
    EXPECT_EQ(placeEditor(searchResult(u"new"_qs, u"New"_qs))->favouriteItemType(),
              (QList<Type>{Type::education, Type::other}));
    // A place keeps its own kind on offer: h may stay home, but work is held by w and is left out.
    EXPECT_EQ(
        placeEditor(std::make_shared<model::FavouriteItem>(place(u"h"_qs, Type::home)))->favouriteItemType(),
        (QList<Type>{Type::home, Type::education, Type::other}));
    store->setFavouritePlaces(
        {place(u"h"_qs, Type::home), place(u"w"_qs, Type::work), place(u"e"_qs, Type::education)});
    EXPECT_EQ(placeEditor(searchResult(u"new"_qs, u"New"_qs))->favouriteItemType(), QList<Type>{Type::other});
}

TEST_F(EditorTest, SaveIsEnabledForAChange)
{
    // A nickname of spaces is none.
    auto editor = placeEditor(searchResult(u"new"_qs, u"New"_qs));
    nickname.setText(u"   "_qs);
    EXPECT_FALSE(editor->canSave());
    nickname.setText(u" x"_qs);
    EXPECT_TRUE(editor->canSave());

    // An existing other: only a different nickname counts, compared exactly.
    auto gym = std::make_shared<model::FavouriteItem>(place(u"g"_qs, Type::other, u"Gym"_qs));
    store->setFavouritePlaces({*gym});
    editor = placeEditor(gym);
    EXPECT_TRUE(editor->isEdited());
    EXPECT_FALSE(editor->canSave());
    // One trailing space is enough to count as a change, and the save below keeps it; an existing
    // nickname is not trimmed.
    nickname.setText(u"Gym "_qs);
    EXPECT_TRUE(editor->canSave());
    editor->handleAddFavouriteItem();
    EXPECT_EQ(placeKeys(store->favouritePlaces()), QStringList{u"g/other/Gym "_qs});

    // An existing home: only another kind counts; its nickname was filled with its address.
    auto home = std::make_shared<model::FavouriteItem>(place(u"h"_qs, Type::home, u"Home"_qs));
    store->setFavouritePlaces({*home});
    editor = placeEditor(home);
    EXPECT_EQ(nickname.text(), u"1 Main St"_qs);
    EXPECT_FALSE(editor->canSave());
    editor->chooseKind(int(Type::other));
    EXPECT_TRUE(editor->canSave());
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched.first().type(), Type::other);
}

TEST_F(EditorTest, ChangingTheKindOfAPlaceSendsItOnce)
{
    auto gym = std::make_shared<model::FavouriteItem>(place(u"g"_qs, Type::other, u"Gym"_qs));
    store->setFavouritePlaces({*gym});
    auto editor = placeEditor(gym);
    // Taken after the setup, so that only saves caused by the change of kind are counted.
    const auto sent = backend.saves.size();
    editor->chooseKind(int(Type::home));
    editor->handleAddFavouriteItem();
    scheduler.runUntilIdle();
    // The delete's save is overtaken by the add's before it goes out.
    ASSERT_EQ(backend.saves.size(), sent + 1);
    // The body holds the whole list, so a single entry shows that the old kind is gone as well as
    // that the new one is there.
    EXPECT_EQ(backend.saves.back().body.size(), 1);
    EXPECT_EQ(backend.saves.back().body.first().toObject().value(u"type").toString(), u"home"_qs);
    // As a home the place is named Home and keeps its id; the old name is found in the origin
    // name.
    EXPECT_EQ(placeKeys(store->favouritePlaces()), QStringList{u"g/home/Home"_qs});
    ASSERT_EQ(selected.size(), 1);
    ASSERT_TRUE(placeOf(selected.first()));
    EXPECT_EQ(placeOf(selected.first())->originName(), u"Gym"_qs);
}

TEST_F(EditorTest, DeletingAFavouriteRemovesItUnderItsStoredKindOnly)
{
    // The same position is both home and work; the home is edited, its chip switched, then deleted.
    auto home = std::make_shared<model::FavouriteItem>(place(u"a"_qs, Type::home, u"Home"_qs));
    // Two entries share the id a, so an id alone does not identify a favourite; the kind is needed
    // too.
    store->setFavouritePlaces({*home, place(u"a"_qs, Type::work, u"Work"_qs)});
    auto editor = placeEditor(home);
    EXPECT_EQ(editor->favouriteItemType(), (QList<Type>{Type::home, Type::education, Type::other}));
    // The delete must go by the stored home. Under the switched kind it would look for a/other,
    // which is not in the list, and the home would remain.
    editor->chooseKind(int(Type::other));
    editor->deleteDraftFavoutite();
    EXPECT_EQ(placeKeys(store->favouritePlaces()), QStringList{u"a/work/Work"_qs});
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(placeOf(deleted.first())->type(), Type::home);
}

TEST_F(EditorTest, CancellingANewPlaceStillSendsTheList)
{
    store->setFavouritePlaces({place(u"h"_qs, Type::home)});
    auto editor = placeEditor(searchResult(u"new"_qs, u"New"_qs));
    EXPECT_EQ(editor->favouriteItemType(), (QList<Type>{Type::work, Type::education, Type::other}));
    const auto sent = backend.saves.size();
    editor->deleteDraftFavoutite();
    scheduler.runUntilIdle();
    EXPECT_EQ(backend.saves.size(), sent + 1);
    EXPECT_EQ(store->favouritePlaces().size(), 1);
    ASSERT_EQ(deleted.size(), 1);
    ASSERT_TRUE(placeOf(deleted.first()));
    EXPECT_EQ(placeOf(deleted.first())->id(), u"new"_qs);
    // The search result had no address, yet the draft made from it carries an empty string, not
    // nullopt.
    EXPECT_EQ(placeOf(deleted.first())->address(), std::optional<QString>(QString()));
}

TEST_F(EditorTest, RoutesOfAStop)
{
    const QList<model::Route> routes{route(u"A"_qs, u"1"_qs), route(u"B"_qs, u"2"_qs),
                                     route(u"C"_qs, u"3"_qs)};
    const auto saved = stop(u"S"_qs, {route(u"B"_qs), route(u"A"_qs)}, routes);
    store->setFavouriteStops({saved});
    auto editor = stopEditor(saved);
    EXPECT_TRUE(editor->isEdited());
    EXPECT_EQ(editor->addressInfo(), u"Stop S\nSwanston St"_qs);
    EXPECT_FALSE(editor->canSave());

    // The order of choosing does not count.
    editor->tapRoute(1);
    editor->tapRoute(1);
    EXPECT_EQ(editor->selectedRoutesFilters().size(), 2);
    EXPECT_FALSE(editor->canSave());
    // Choosing every route means all routes.
    editor->tapRoute(2);
    EXPECT_TRUE(editor->allLinesSelected());
    EXPECT_TRUE(editor->canSave());

    editor->handleAddFavouriteItem();
    // An empty list stands for all routes, not for none, so choosing A, B and C is stored as no
    // filter.
    EXPECT_TRUE(store->favouriteStops().first().favouritedRoutes.isEmpty());
    // The emptiness check must come first, since first() may not be called on an empty list.
    EXPECT_TRUE(store->favouriteStopStores().isEmpty() ||
                store->favouriteStopStores().first()->selectedRoutesFilters().isEmpty());

    // A stop editor without a stop does nothing but empty the nickname.
    auto empty = stopEditor(std::nullopt);
    const auto sent = backend.saves.size();
    empty->handleAddFavouriteItem();
    empty->deleteDraftFavoutite();
    EXPECT_EQ(backend.saves.size(), sent);
}

TEST_F(EditorTest, TheEditorFollowsTheLoading)
{
    auto editor = placeEditor(searchResult(u"p"_qs, u"P"_qs));
    EXPECT_FALSE(editor->isLoading());
    auto fetched = store->fetchFavouritesFromServer();
    // Loading shows as soon as the fetch starts, before the scheduler has run.
    EXPECT_TRUE(editor->isLoading());
    // The load stays pending until it is resolved here, which is what lets the check above see the
    // editor while loading.
    backend.loads.back().resolve(answer({}));
    scheduler.runUntilIdle();
    EXPECT_FALSE(editor->isLoading());
}
