#pragma once

#include "guidance/turn_by_turn_navigation_store.h"
#include "guidance/turn_by_turn_navigation_view_state.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace guidance {

// Turns the engine's arrival signal into the flag that shows the arrival card, on a later turn of the
// loop; false changes nothing. Also gives the screen the journey's destination for that card.
class TurnByTurnNavigationViewCooordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(guidance::TurnByTurnNavigationViewState* viewState READ viewState WRITE setViewState NOTIFY
                   viewStateChanged)
    // The journey being followed exists; the arrival card needs it.
    Q_PROPERTY(bool hasJourney READ hasJourney NOTIFY destinationChanged)
    Q_PROPERTY(QString destinationName READ destinationName NOTIFY destinationChanged)
    // Empty when the destination has none, or the same text as its name.
    Q_PROPERTY(QString destinationAddress READ destinationAddress NOTIFY destinationChanged)

public:
    explicit TurnByTurnNavigationViewCooordinator(QObject* parent = nullptr);
    // Writes "deinit TurnByTurnNavigationViewCooordinator".
    ~TurnByTurnNavigationViewCooordinator() override;

    TurnByTurnNavigationStore* store() const { return m_store; }
    void setStore(TurnByTurnNavigationStore* store);
    TurnByTurnNavigationViewState* viewState() const { return m_viewState; }
    void setViewState(TurnByTurnNavigationViewState* state);

    bool hasJourney() const { return m_hasJourney; }
    QString destinationName() const { return m_destinationName; }
    QString destinationAddress() const { return m_destinationAddress; }

Q_SIGNALS:
    void storeChanged();
    void viewStateChanged();
    void destinationChanged();

private:
    QPointer<TurnByTurnNavigationStore> m_store;
    QPointer<TurnByTurnNavigationViewState> m_viewState;
    bool m_hasJourney = false;
    QString m_destinationName;
    QString m_destinationAddress;
    rx::Cancellable m_arrival;
    rx::Cancellable m_journey;
};

} // namespace guidance
