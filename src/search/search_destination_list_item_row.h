#pragma once

#include "cards/search_destination_list_item.h"
#include "model/coordinate.h"

#include <QLocale>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace search {

// What one row of the destination search lists draws of its place: the kind's badge (icon, icon colour
// and badge colour, by asset and colour names), the distance under it, the name and the address.
// Making a row refreshes the place's distance from the newest position, so the distances follow the
// device at each redraw of the list.
class SearchDestinationListItemRow final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search screen makes its rows")

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString address READ address CONSTANT)
    Q_PROPERTY(bool hasAddress READ hasAddress CONSTANT)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY distanceChanged)
    Q_PROPERTY(QString distanceAccessibleName READ distanceAccessibleName NOTIFY distanceChanged)
    Q_PROPERTY(QString locationIcon READ locationIcon CONSTANT)
    // A colour of the theme, or "white".
    Q_PROPERTY(QString fgIconColor READ fgIconColor CONSTANT)
    Q_PROPERTY(QString bgIconColor READ bgIconColor CONSTANT)

public:
    // The item is shared with the list that holds it.
    SearchDestinationListItemRow(cards::SearchDestinationListItemPtr item,
                                 const std::optional<model::Coordinate>& currentLocation,
                                 const QLocale& deviceLocale, QObject* parent = nullptr);
    ~SearchDestinationListItemRow() override;

    // The badge of a place kind ("location", "airport", "station", "transit_hub"); any other kind, or
    // none, looks like a location.
    static QString locationIcon(const std::optional<QString>& type);
    static QString fgIconColor(const std::optional<QString>& type);
    static QString bgIconColor(const std::optional<QString>& type);

    const cards::SearchDestinationListItemPtr& item() const { return m_item; }
    QString name() const { return m_item->name(); }
    QString address() const { return m_item->address().value_or(QString()); }
    // A missing address reads as empty from the answer: neither is drawn.
    bool hasAddress() const { return !m_item->address().value_or(QString()).isEmpty(); }
    QString distanceText() const { return m_item->distanceFromUser().value_or(QString()); }
    // "<distance> <distance away text>", empty without a distance.
    QString distanceAccessibleName() const;
    QString locationIcon() const { return locationIcon(m_item->type()); }
    QString fgIconColor() const { return fgIconColor(m_item->type()); }
    QString bgIconColor() const { return bgIconColor(m_item->type()); }

Q_SIGNALS:
    void distanceChanged();

private:
    cards::SearchDestinationListItemPtr m_item;
};

} // namespace search
