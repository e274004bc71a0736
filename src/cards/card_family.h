#pragma once

#include "cards/card_flow.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace cards {

class CardPresentationStateCoordinator;
class CardPresentationViewState;

// One place of a family's cards on the map screen: the whole screen at its stacking order, holding its
// card while the screen's layer of that name is present.
struct CardPlace {
    // What a card in the place keeps from the screen reader and the keyboard while it is in.
    enum class Covers {
        Nothing,
        // The cards below it (a sheet over the map).
        Cards,
        // Everything below it (a full-screen view).
        Screen,
        // The cards below it, and the map, seen only through its dimmed backdrop.
        ScreenDimmed,
        // The cards below it while its card is pulled up over the back buttons.
        CardsOverBackButtons,
    };

    // Every member has its own initializer: a family's designated initializer names only what it sets.
    // Its slot's name, "slot-<name>".
    QString name{};
    // Places of one stacking order lie in the families' order, then each family's.
    double z = 0;
    // The field of MapPresentationLayers that shows its card; none: the family's slot's shown.
    QString shownBy{};
    // The card's view, made with the map screen's view as screenView (and the family's slot as slot);
    // none: the screen's own slot view of the place's name.
    QUrl view{};
    bool slides = true;
    Covers covers = Covers::Nothing;
    // A back button over the map beside the card, "<backButton>-back-button" in the layer
    // "layer-<backButton>", shown by the layer backButtonShownBy and running the screen's action
    // backAction.
    QString backButton{};
    QString backButtonShownBy{};
    QString backAction{};

    // As the map screen's view reads it, with the family's slot where it has one.
    QVariantMap toVariant(QObject* slot) const;
};

// What a card family is to the card coordinator: the flow that opens and closes its cards, and its part
// of the rules between families: what closing its cards takes when another family's card opens over
// them, which families' cards each of its cards closes as it opens, and whether its cards keep the home
// card from its home page. The family declares it; the composition root registers every family with the
// coordinator, in one place. A family's cards need not have flags or requests in the view state: it may
// keep them in a state of its own, made with its declaration and shared by its flow and its slot, with
// places of no shownBy that show while the slot says so.
struct CardFamily;
// The families of one map screen, in their registration order.
using CardFamilies = QList<CardFamily>;

struct CardFamily {
    // One of the family's cards and the families whose cards it closes as it opens, in that order.
    struct Card {
        QString name;
        QStringList closes;
    };

    // How the other families' declarations name it.
    QString name{};
    // Its flow, over the coordinator's shared parts.
    std::function<std::unique_ptr<CardFlow>(const CardFlow::Shared&)> makeFlow;
    // Closes its cards for another family's card; none: another card leaves them open.
    std::function<void(const CardFlow::Shared&)> closeCards;
    QList<Card> cards;
    // True while one of its cards keeps the home card from going back to its home page; none: never.
    std::function<bool(const CardPresentationViewState&)> holdsHomePage;
    // The flags of its cards that take the whole screen while raised, the home card making way for them:
    // the view state's, or its own state's.
    QList<CardPresentationViewState::Flag> requiresFullScreen;
    // Where its cards lie on the map screen, from the lowest up.
    QList<CardPlace> places;
    // What its card views are handed as their slot, made with the screen; none: they read the screen.
    std::function<std::unique_ptr<QObject>(CardPresentationStateCoordinator&)> makeSlot;
};

// The flags of the families' cards that require the full screen, as the view state is made with them.
QList<CardPresentationViewState::Flag> flagsRequiringFullScreen(const CardFamilies& families);

// The places of the families' cards as the map screen's view reads them, from the lowest up: by stacking
// order, then in the families' order; each with its family's slot (familySlots, in the families' order)
// where it has one.
QVariantList placesInStackingOrder(const CardFamilies& families, const QList<QObject*>& familySlots = {});

} // namespace cards
