#include "model/route.h"

namespace model {

Route Route::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value).prefetched({"id", "name", "nightService", "color"});
    Route r;
    r.id = object.requiredShared("id");
    r.name = object.requiredShared("name");
    r.nightService = object.required<bool>("nightService");
    r.hexColor = object.requiredShared("color");
    return r;
}

QJsonObject Route::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("color"), hexColor},
                       {QStringLiteral("nightService"), nightService}};
}

} // namespace model
