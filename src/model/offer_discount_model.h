#pragma once

#include <QString>

#include <optional>

namespace model {

// One partner-offer card; the pictures are names of image assets.
struct OfferDiscountModel {
    QString id;
    QString imgUrl;
    QString avatar;
    QString mainTitle;
    std::optional<QString> subTitle;
    QString sharingLink;

    friend bool operator==(const OfferDiscountModel&, const OfferDiscountModel&) = default;
};

} // namespace model
