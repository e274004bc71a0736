#pragma once

#include "model/disruption.h"

#include <QList>

#include <optional>

namespace model {

// A stop's disruptions as Object::failableArray reads them (absent unless a list; the elements that
// fail dropped), shared with the last stops that carried the same list.
std::optional<QList<Disruption>> readDisruptionList(const std::optional<json::Element>& value);

} // namespace model
