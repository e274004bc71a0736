#pragma once

#include <QString>

#include <optional>

namespace kit {

// The build-time values of the information list: web addresses, the support address, help-article
// ids and the edition. Each value is read once, on first use, and kept for the life of the process.
class LumraStaticContent {
public:
    // The editions, by their information-list raw values.
    enum class APP_FLAVOUR { vesk, lumra, qorin };

    // The information-list value under the key when it is text; otherwise the empty text.
    static QString getValue(const QString& key);

    static QString termsUrlString();
    static QString privacyUrlString();
    static QString faqUrlString();
    static QString supportEmail();
    static QString fuelUrlString();
    static QString offersUrlString();
    static QString mykiUrlString();
    static QString appStoreUrlString();
    static QString appFlavourString();
    static QString intercomTermAndCondition();
    static QString intercomPrivacyPolicy();

    // The edition named exactly (case and blanks count) by "APP_FLAVOUR"; none for any other text.
    static std::optional<APP_FLAVOUR> appFlavour();
    static bool isLumraFlavour();
    static bool isVESKAFlavour();
    static bool isQorinFlavour();

    // The edition of a raw value, by exact match.
    static std::optional<APP_FLAVOUR> flavourFromRawValue(const QString& raw);

    // Forgets the values read so far (tests install their own information lists).
    static void resetCacheForTesting();
};

} // namespace kit
