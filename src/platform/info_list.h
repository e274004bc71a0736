#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The app package's information list: build-time values (edition, web addresses, version strings),
// generated from the build settings into a JSON resource.
class InfoList {
public:
    // The value under a key as stored (text, number, boolean); invalid when the key is missing.
    static QVariant value(const QString& key);
    // Replaces the whole list (tests install their own).
    static void install(QVariantMap values);

    // Where the app's list is read from on first use.
    static constexpr const char* resourcePath = ":/lumra/info/Info.json";
};

} // namespace platform
