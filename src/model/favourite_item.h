#pragma once

#include "model/favourite_type.h"
#include "model/geometry.h"
#include "model/location_search_result.h"

#include <QString>

#include <memory>
#include <optional>

namespace model {

// A favourite place of the user, saved or not yet saved; usable wherever a place is.
class FavouriteItem final : public LocationSearchResult {
public:
    FavouriteItem(QString id, QString name, std::optional<QString> address, Geometry geometry,
                  FavouriteType type);

    // A new, unsaved favourite of the given kind for a place: the place's id, or its position as
    // "<latitude>_<longitude>" when it has none, and the place's position.
    static std::shared_ptr<const FavouriteItem> draftItem(const LocationSearchResult& pinItem,
                                                          FavouriteType type);

    QString id() const override { return m_id; }
    Geometry geometry() const override { return m_geometry; }
    QString name() const override { return m_name; }
    std::optional<QString> address() const override { return m_address; }
    double lat() const { return m_geometry.latitude; }
    double lng() const { return m_geometry.longitude; }
    FavouriteType type() const { return m_type; }

private:
    QString m_id;
    QString m_name;
    std::optional<QString> m_address;
    Geometry m_geometry;
    FavouriteType m_type;
};

} // namespace model
