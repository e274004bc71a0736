/*
 * Reads a labelled price; braces evaluate left to right, so a bad label fails before a bad price.
 */
#include "model/price.h"

namespace model {

Price Price::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    return {object.required<QString>("label"), object.required<float>("price")};
}

} // namespace model
