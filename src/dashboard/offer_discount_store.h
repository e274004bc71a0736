#pragma once

#include "map/offer_discount_source.h"
#include "model/offer_discount_model.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dashboard {

// The partner offers: a fixed list built into the app, the same in every edition; nothing fetches or
// changes it.
class OfferDiscountStore : public QObject, public map::OfferDiscountSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each map store is given one")
    // Each offer as a map of its fields, in the list's order.
    Q_PROPERTY(QVariantList data READ dataForView CONSTANT)

public:
    explicit OfferDiscountStore(QObject* parent = nullptr);

    const QList<model::OfferDiscountModel>& data() const { return m_data; }
    QList<model::OfferDiscountModel> offers() const override { return m_data; }

    static QVariantMap toVariant(const model::OfferDiscountModel& offer);

private:
    QVariantList dataForView() const;

    QList<model::OfferDiscountModel> m_data;
};

} // namespace dashboard
