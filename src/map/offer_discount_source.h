#pragma once

#include "model/offer_discount_model.h"

#include <QList>

namespace map {

// The dashboard's partner offers, which the map store only holds for the dashboard. The dashboard's
// store implements it; this base has none.
class OfferDiscountSource {
public:
    virtual ~OfferDiscountSource() = default;

    virtual QList<model::OfferDiscountModel> offers() const { return {}; }
};

} // namespace map
