#pragma once

#include "model/coordinate.h"
#include "model/destination_result.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace cards {

// One row of the destination search's recent places: the place, the position its distance was measured
// from and that distance as text. Shared by the card store and the search, which both hold the same
// object.
class SearchDestinationListItem : public QObject, public rx::ObservableObject {
    Q_OBJECT

public:
    using OptionalText = std::optional<QString>;
    using OptionalCoordinate = std::optional<model::Coordinate>;

    // No distance yet.
    SearchDestinationListItem(model::DestinationResult destinationResult, OptionalCoordinate usersLocation,
                              QString name, OptionalText address, OptionalText type,
                              QObject* parent = nullptr);
    // Name, address and type copied from the place; no position, no distance.
    explicit SearchDestinationListItem(const model::DestinationResult& destinationResult);

    const model::DestinationResult& destinationResult() const { return m_destinationResult; }
    const QString& name() const { return m_name; }
    const OptionalText& address() const { return m_address; }
    const OptionalText& type() const { return m_type; }

    // Where the distance was measured from; kept when no newer position is known.
    const OptionalCoordinate& usersLocation() const { return m_usersLocation; }
    void setUsersLocation(const OptionalCoordinate& location) { m_usersLocation = location; }

Q_SIGNALS:
    void distanceFromUserChanged();

    RX_PUBLISHED_NOTIFY(OptionalText, distanceFromUser, setDistanceFromUser, distanceFromUserChanged)

private:
    model::DestinationResult m_destinationResult;
    OptionalCoordinate m_usersLocation;
    QString m_name;
    OptionalText m_address;
    OptionalText m_type;
};

using SearchDestinationListItemPtr = std::shared_ptr<SearchDestinationListItem>;

} // namespace cards
