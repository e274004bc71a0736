#include "model/route.h"

namespace model {

Route Route::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    // Found in the order the backend writes them, read in the order that decides which failure shows.
    const json::Member id = object.member("id");
    const json::Member name = object.member("name");
    const json::Member color = object.member("color");
    const json::Member nightService = object.member("nightService");
    Route r;
    r.id = json::Object::requiredShared(id);
    r.name = json::Object::requiredShared(name);
    r.nightService = json::Object::required<bool>(nightService);
    r.hexColor = json::Object::requiredShared(color);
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
