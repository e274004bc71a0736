#pragma once

#include "model/favourite_type.h"
#include "model/location_search_result.h"

#include <QString>

#include <optional>

namespace model {

// One of the user's favourite places as a place that can be chosen or routed to; the map screen tells it
// from other places by its type.
class FavouriteItem : public LocationSearchResult {
public:
    FavouriteItem() = default;
    FavouriteItem(QString id, QString name, QString originName, std::optional<QString> address, double lat,
                  double lng, FavouriteType type);

    // A new, unsaved favourite of the kind for a place: the place's id, or its position as
    // "<latitude>_<longitude>" when the id is empty; the place's name, address (empty when it has none)
    // and position. A favourite keeps its own origin name.
    static FavouriteItem draftItem(const LocationSearchResult& pinItem, FavouriteType type);

    QString id() const override { return m_id; }
    Geometry geometry() const override { return Geometry::point(m_lat, m_lng); }
    QString name() const override { return m_name; }
    std::optional<QString> address() const override { return m_address; }

    // The place's own name, kept when the user gives the favourite a nickname.
    const QString& originName() const { return m_originName; }
    double lat() const { return m_lat; }
    double lng() const { return m_lng; }
    FavouriteType type() const { return m_type; }

    friend bool operator==(const FavouriteItem& a, const FavouriteItem& b)
    {
        return a.m_id == b.m_id && a.m_name == b.m_name && a.m_originName == b.m_originName &&
               a.m_address == b.m_address && a.m_lat == b.m_lat && a.m_lng == b.m_lng && a.m_type == b.m_type;
    }

private:
    QString m_id;
    QString m_name;
    QString m_originName;
    std::optional<QString> m_address;
    double m_lat = 0;
    double m_lng = 0;
    FavouriteType m_type = FavouriteType::other;
};

} // namespace model
