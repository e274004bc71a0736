/*
 * Holds what the user edits about one favourite, which is either a public transport stop with
 * chosen routes or a place with a kind and a nickname. The constructor fills these from the stored
 * favourite or the search result, and the taps then change them. isValid and isModified judge the
 * result against what was stored. Saving and deleting hand a finished item to the screen's actions
 * and then reset the nickname model, which is passed in from outside and can carry its text from
 * one editor to the next.
 */
#include "favourites/edit_favourite_view_state.h"

#include "favourites/favourite_manager.h"
#include "kit/localized_string.h"
#include "kit/ui/first_responder.h"
#include "platform/console.h"
#include "stops/route_filter_rules.h"

#include <QTextBoundaryFinder>
#include <QVariantMap>

#include <algorithm>

namespace favourites {

namespace {

// The first `limit` characters as the reader sees them.
QString firstCharacters(const QString& text, int limit)
{
    // Counts graphemes rather than code units, so a letter with a combining accent is one
    // character and is not cut in two. With a limit of 4, "cafe" plus a combining accent plus "s"
    // keeps five code units and drops the "s".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        // The finder returns -1 past the end, so a text shorter than the limit is returned whole.
        if (next < 0)
            break;
        end = next;
        ++count;
    }
    return text.left(end);
}

// Sorting lets two selections be compared whatever order the routes were tapped in: "b", "a" and
// "a", "b" give the same list.
QStringList sortedIds(const QList<model::Route>& routes)
{
    QStringList ids;
    for (const model::Route& route : routes)
        ids.append(route.id);
    ids.sort();
    return ids;
}

} // namespace

EditFavouriteViewState::EditFavouriteViewState(FavouriteManager& favourites, bool isPublicTransport,
                                               LocationSearchResultPtr pinItem,
                                               std::optional<model::PointOfInterest> pointOfInterest,
                                               kit::LimitedTextModel& nickNameInputModel, Actions actions,
                                               QObject* parent)
    : QObject(parent)
    , m_favourites(favourites)
    , m_isPublicTransport(isPublicTransport)
    , m_pinItem(std::move(pinItem))
    , m_pointOfInterest(std::move(pointOfInterest))
    , m_nickNameInputModel(&nickNameInputModel)
    , m_actions(std::move(actions))
{
    // The present status is taken here; the subscription further down follows the later ones.
    setFavStoreStatus(m_favourites.status());
    QString nameSource;
    if (m_isPublicTransport) {
        if (m_pointOfInterest)
            m_isEdited = m_favourites.isPOIFavourited(m_pointOfInterest->id);
        nameSource = m_pointOfInterest ? m_pointOfInterest->name : QString();
    } else {
        if (m_pinItem) {
            // Matches by id, so a plain search result for an already stored place also counts as
            // being edited.
            const auto& places = m_favourites.favouritePlaces();
            m_isEdited = std::any_of(places.begin(), places.end(), [this](const model::FavouriteItem& place) {
                return place.id() == m_pinItem->id();
            });
        }
        if (const model::FavouriteItem* favourite = pinFavourite()) {
            setFavType(favourite->type());
            // A favourite of kind other has a name of its own. The fixed kinds are saved under
            // their title, so their address is offered as the nickname instead.
            nameSource = favourite->type() == Type::other ? favourite->name()
                                                          : favourite->address().value_or(QString());
        } else {
            nameSource = m_pinItem ? m_pinItem->name() : QString();
        }
    }
    platform::Console::print("initValType", model::rawValue(favType()));
    // Trimming comes before cutting, so leading spaces do not use up the limit.
    const QString candidate = firstCharacters(nameSource.trimmed(), m_nickNameInputModel->limit());
    // Text the user has already edited stays when the editor is built again; the flag is set by
    // nicknameEditingChanged and clearNickname, and dropped by resetNickname.
    if (!m_nickNameInputModel->shouldkeepPrevious())
        m_nickNameInputModel->setText(candidate);
    if (m_pointOfInterest)
        setSelectedRoutesFilters(m_pointOfInterest->favouritedRoutes);

    const QPointer<EditFavouriteViewState> weak(this);
    m_favourites.statusPublisher()
        .sink([weak](const Status& status) {
            if (weak)
                weak->setFavStoreStatus(status);
        })
        .storeIn(m_cancellables);
    QObject::connect(&m_favourites, &FavouriteManager::favouritesChanged, this,
                     &EditFavouriteViewState::favouritesChanged);
    // The kind, the chosen routes and the nickname all bear on whether saving is possible, so a
    // change to one of them is passed on as canSaveChanged.
    for (const auto signal :
         {&EditFavouriteViewState::favTypeChanged, &EditFavouriteViewState::selectedRoutesFiltersChanged}) {
        QObject::connect(this, signal, this, &EditFavouriteViewState::canSaveChanged);
    }
    QObject::connect(m_nickNameInputModel, &kit::LimitedTextModel::textChanged, this,
                     &EditFavouriteViewState::canSaveChanged);
}

EditFavouriteViewState::~EditFavouriteViewState() = default;

const model::FavouriteItem* EditFavouriteViewState::pinFavourite() const
{
    // Gives null both without a pin and for a pin that is a plain search result. The pointer
    // belongs to m_pinItem and must not be kept beyond it.
    return dynamic_cast<const model::FavouriteItem*>(m_pinItem.get());
}

QString EditFavouriteViewState::kindTitle(Type type)
{
    switch (type) {
    case Type::home:
        return kit::LocalizedString::Favourite::fav_type_home();
    case Type::work:
        return kit::LocalizedString::Favourite::fav_type_work();
    case Type::education:
        return kit::LocalizedString::Favourite::fav_type_school();
    case Type::other:
    case Type::public_transport:
        break;
    }
    // An empty title means that the kind has no fixed name; handleAddFavouriteItem then takes the
    // nickname.
    return QString();
}

QString EditFavouriteViewState::addressInfo() const
{
    if (m_isPublicTransport) {
        if (!m_pointOfInterest)
            return QString();
        QStringList parts;
        const QString& name = m_pointOfInterest->name;
        const QString address = m_pointOfInterest->address.value_or(QString());
        if (!name.isEmpty())
            parts.append(name);
        // An address equal to the name is left out, so the same text does not appear on two lines.
        if (!address.isEmpty() && address != name)
            parts.append(address);
        return parts.join(QLatin1Char('\n'));
    }
    return m_pinItem ? m_pinItem->address().value_or(QString()) : QString();
}

QString EditFavouriteViewState::stopType() const
{
    return m_pointOfInterest ? model::rawValue(m_pointOfInterest->type) : QString();
}

QList<EditFavouriteViewState::Type> EditFavouriteViewState::favouriteItemType() const
{
    const model::FavouriteItem* favourite = pinFavourite();
    const Type current = favourite ? favourite->type() : Type::other;
    const auto& places = m_favourites.favouritePlaces();
    QList<Type> offered;
    for (const Type type : {Type::home, Type::work, Type::education}) {
        const bool held =
            std::any_of(places.begin(), places.end(),
                        [type](const model::FavouriteItem& place) { return place.type() == type; });
        // Home, work and education can be chosen while no place holds them, and the favourite's
        // own kind stays on offer. With home and work taken and the work place being edited, the
        // result is work, education, other.
        if (current == type || !held)
            offered.append(type);
    }
    offered.append(Type::other);
    return offered;
}

QList<int> EditFavouriteViewState::favouriteItemTypeValues() const
{
    QList<int> values;
    // These numbers are what chooseKind casts back to a kind.
    for (const Type type : favouriteItemType())
        values.append(static_cast<int>(type));
    return values;
}

QVariantList EditFavouriteViewState::routes() const
{
    QVariantList list;
    if (!m_pointOfInterest)
        return list;
    // Keeps the order of the stop's routes, since tapRoute looks up the index it is given in that
    // same list.
    for (const model::Route& route : m_pointOfInterest->routes) {
        list.append(QVariantMap{{QStringLiteral("id"), route.id},
                                {QStringLiteral("name"), route.name},
                                {QStringLiteral("hexColor"), route.hexColor},
                                {QStringLiteral("nightService"), route.nightService},
                                {QStringLiteral("selected"),
                                 stops::RouteFilterRules::isSelected(route, selectedRoutesFilters())}});
    }
    return list;
}

bool EditFavouriteViewState::isValid() const
{
    // Only a place of kind other depends on the nickname; there, a text of spaces alone is
    // refused.
    if (m_isPublicTransport || favType() != Type::other)
        return true;
    return !m_nickNameInputModel->text().trimmed().isEmpty();
}

bool EditFavouriteViewState::isModified() const
{
    // Something not stored yet counts as modified, so it can be added without changing anything
    // first.
    if (!m_isEdited)
        return true;
    if (m_isPublicTransport) {
        const Routes saved = m_pointOfInterest ? m_pointOfInterest->favouritedRoutes : Routes();
        return sortedIds(saved) != sortedIds(selectedRoutesFilters());
    }
    const model::FavouriteItem* favourite = pinFavourite();
    // A pin that is not itself a favourite is compared as kind other with an empty name, so any
    // text in the field then counts as a change.
    const Type kind = favourite ? favourite->type() : Type::other;
    const QString name = favourite ? favourite->name() : QString();
    if (favType() != kind)
        return true;
    // The nickname is not saved for the fixed kinds, so editing it matters only here. The text is
    // compared untrimmed: "Gym " differs from "Gym".
    if (favType() == Type::other)
        return m_nickNameInputModel->text() != name;
    return false;
}

void EditFavouriteViewState::chooseKind(int type)
{
    // The cast is unchecked, so the number has to be one that favouriteItemTypeValues gave out.
    const auto kind = static_cast<Type>(type);
    setFavType(kind);
    if (!m_isPublicTransport && m_pinItem && m_actions.onTrySwitchFavouriteType)
        m_actions.onTrySwitchFavouriteType(model::FavouriteItem::draftItem(*m_pinItem, kind));
}

void EditFavouriteViewState::chooseAllRoutes()
{
    // An empty selection stands for all routes, not for none.
    setSelectedRoutesFilters({});
}

void EditFavouriteViewState::tapRoute(int index)
{
    if (!m_pointOfInterest || index < 0 || index >= m_pointOfInterest->routes.size())
        return;
    const model::Route& route = m_pointOfInterest->routes.at(index);
    const Routes& selected = selectedRoutesFilters();
    // Read before the selection is replaced, because the rules need the state the route had when
    // it was tapped.
    const bool wasSelected = stops::RouteFilterRules::isSelected(route, selected);
    setSelectedRoutesFilters(stops::RouteFilterRules::tapped(
        {route, true, int(m_pointOfInterest->routes.size())}, wasSelected, selected));
}

void EditFavouriteViewState::nicknameEditingChanged()
{
    m_nickNameInputModel->setShouldkeepPrevious(true);
}

void EditFavouriteViewState::clearNickname()
{
    m_nickNameInputModel->setText(QString());
    // An emptied field is the user's own edit too; without the flag, an editor built again would
    // put the suggested name back.
    m_nickNameInputModel->setShouldkeepPrevious(true);
}

void EditFavouriteViewState::resetNickname(kit::LimitedTextModel* nickname)
{
    if (!nickname)
        return;
    nickname->setText(QString());
    // Dropping the flag lets the next editor fill in its own suggestion.
    nickname->setShouldkeepPrevious(false);
}

void EditFavouriteViewState::handleAddFavouriteItem()
{
    kit::FirstResponder::resign();
    // The screen may drop the editor inside an action: what is needed after it is kept here.
    const Actions actions = m_actions;
    const QPointer<kit::LimitedTextModel> nickname = m_nickNameInputModel;
    if (m_isPublicTransport) {
        if (m_pointOfInterest) {
            // The changes go into a copy, which is handed to the action; the editor's own stop
            // keeps its stored state.
            model::PointOfInterest stop = *m_pointOfInterest;
            stop.isFavourite = true;
            stop.favouritedRoutes = selectedRoutesFilters();
            if (actions.selectFavouriteItem)
                actions.selectFavouriteItem(Item(stop));
            if (actions.rebuildFavouriteAnnotations)
                actions.rebuildFavouriteAnnotations();
        }
    } else if (m_pinItem) {
        const Type kind = favType();
        const model::FavouriteItem draft = model::FavouriteItem::draftItem(*m_pinItem, kind);
        const model::FavouriteItem* favourite = pinFavourite();
        // The old entry goes before the new one is saved. A work place switched to home is first
        // deleted as work, then handed on as home further down.
        if (favourite && favourite->type() != kind) {
            // The favourite of its old kind goes, and only that one: a place of the same position
            // may be kept under another kind as well.
            m_favourites.deleteFavouriteItem(*favourite);
            if (actions.rebuildFavouriteAnnotations)
                actions.rebuildFavouriteAnnotations();
        }
        const QString title = kindTitle(kind);
        // For home, work and education the typed nickname is dropped in favour of the title; for
        // other it is saved as typed.
        const QString name = title.isEmpty() ? m_nickNameInputModel->text() : title;
        // Only the name differs from the draft; the id, original name, address and position are
        // carried over.
        const auto saved = std::make_shared<const model::FavouriteItem>(
            draft.id(), name, draft.originName(), draft.address(), draft.lat(), draft.lng(), kind);
        if (actions.selectFavouriteItem)
            actions.selectFavouriteItem(Item(LocationSearchResultPtr(saved)));
        if (actions.rebuildFavouriteAnnotations)
            actions.rebuildFavouriteAnnotations();
    }
    resetNickname(nickname);
}

void EditFavouriteViewState::deleteDraftFavoutite()
{
    kit::FirstResponder::resign();
    // The screen may drop the editor inside an action: what is needed after it is kept here.
    const Actions actions = m_actions;
    const QPointer<kit::LimitedTextModel> nickname = m_nickNameInputModel;
    if (m_isPublicTransport) {
        if (m_pointOfInterest) {
            model::PointOfInterest stop = *m_pointOfInterest;
            stop.isFavourite = false;
            // The chosen routes go as well, so the removed stop carries no narrowing with it.
            stop.favouritedRoutes.clear();
            if (actions.deleteFavouriteItem)
                actions.deleteFavouriteItem(Item(stop));
            if (actions.rebuildFavouriteAnnotations)
                actions.rebuildFavouriteAnnotations();
        }
    } else if (m_pinItem) {
        // A favourite is removed under the kind it is stored with, whatever kind the chips show now.
        const model::FavouriteItem* favourite = pinFavourite();
        // For a place stored as work while the chips show home, the item passed on is still work.
        // A pin that is not a favourite has no stored kind, so the chips decide.
        const auto removed = std::make_shared<const model::FavouriteItem>(
            model::FavouriteItem::draftItem(*m_pinItem, favourite ? favourite->type() : favType()));
        if (actions.deleteFavouriteItem)
            actions.deleteFavouriteItem(Item(LocationSearchResultPtr(removed)));
        if (actions.rebuildFavouriteAnnotations)
            actions.rebuildFavouriteAnnotations();
    }
    resetNickname(nickname);
}

void EditFavouriteViewState::closeCard()
{
    // Reset before the action runs, because going back may destroy this editor.
    resetNickname(m_nickNameInputModel);
    // The action is copied first, so the function being called stays alive even if the editor
    // holding it does not.
    if (const auto back = m_actions.backAction)
        back();
}

void EditFavouriteViewState::backButtonTapped()
{
    closeCard();
    // Uses no member of the editor, so it can still run when closeCard has led to the editor being
    // dropped.
    kit::FirstResponder::resign();
}

} // namespace favourites
