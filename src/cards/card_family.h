#pragma once

#include "cards/card_flow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace cards {

class CardPresentationViewState;

// What a card family is to the card coordinator: the flow that opens and closes its cards, and its part
// of the rules between families: what closing its cards takes when another family's card opens over
// them, which families' cards each of its cards closes as it opens, and whether its cards keep the home
// card from its home page. The family declares it; the composition root registers every family with the
// coordinator, in one place.
struct CardFamily {
    // One of the family's cards and the families whose cards it closes as it opens, in that order.
    struct Card {
        QString name;
        QStringList closes;
    };

    // How the other families' declarations name it.
    QString name;
    // Its flow, over the coordinator's shared parts.
    std::function<std::unique_ptr<CardFlow>(const CardFlow::Shared&)> makeFlow;
    // Closes its cards for another family's card; none: another card leaves them open.
    std::function<void(const CardFlow::Shared&)> closeCards;
    QList<Card> cards;
    // True while one of its cards keeps the home card from going back to its home page; none: never.
    std::function<bool(const CardPresentationViewState&)> holdsHomePage;
};

// The families of one map screen, in their registration order.
using CardFamilies = QList<CardFamily>;

} // namespace cards
