#pragma once

#include "model/location_search_result.h"

#include <QUrl>

namespace search {

// The icon of a place card: a favourite's kind picture, else the dropped-pin picture of the edition.
class PlaceCardPicture {
public:
    static QUrl displayPinIcon(const model::LocationSearchResult* result);
};

} // namespace search
