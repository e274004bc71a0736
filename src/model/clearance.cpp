/*
 * Decodes a height limit from a JSON object in which both members are required.
 */
#include "model/clearance.h"

namespace model {

Clearance Clearance::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    return {object.required<QString>("type"), object.required<double>("height")};
}

} // namespace model
