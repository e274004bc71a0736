/*
 * Reads the service's options from a property list and yields them only when the project id and
 * the app id are both usable.
 */
#include "backend/identity_service_options.h"

#include "backend/property_list.h"

namespace backend {

namespace {

std::optional<QString> requiredText(const QVariantMap& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QLatin1String(key));
    // The type check comes first because toString would also turn a number such as 12 into text; a
    // missing key fails it too.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<IdentityServiceOptions> IdentityServiceOptions::fromDictionary(const QVariantMap& dictionary)
{
    const auto project = requiredText(dictionary, projectIdKey);
    const auto app = requiredText(dictionary, appIdKey);
    if (!project || !app)
        return std::nullopt;
    // The API key stays empty here for the caller to set.
    return IdentityServiceOptions{*project, *app, QString()};
}

std::optional<IdentityServiceOptions> IdentityServiceOptions::fromFile(const QString& path)
{
    const auto dictionary = PropertyList::readDictionaryFile(path);
    if (!dictionary)
        return std::nullopt;
    return fromDictionary(*dictionary);
}

} // namespace backend
