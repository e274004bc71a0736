#pragma once

#include "model/offer_discount_model.h"

#include <QList>
#include <QObject>

namespace shell {

// The dashboard's partner offers. Nothing is fetched; the dashboard brings its list.
class OfferDiscountStore : public QObject {
    Q_OBJECT

public:
    explicit OfferDiscountStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    const QList<model::OfferDiscountModel>& offers() const { return m_offers; }

private:
    QList<model::OfferDiscountModel> m_offers;
};

} // namespace shell
