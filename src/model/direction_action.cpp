/*
 * Converts actions to and from their wire texts through one table indexed by the enumerator's
 * value.
 */
#include "model/direction_action.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

// Must keep the order and number of DirectionAction's enumerators: continueDirection is 12, and
// entry 12 is "continue".
constexpr std::array<const char16_t*, 16> raws{
    u"start",     u"switch-mode", u"exit",           u"finish",  u"slightly-left", u"left",
    u"hard-left", u"uturn-left",  u"slightly-right", u"right",   u"hard-right",    u"uturn-right",
    u"continue",  u"elevator",    u"roundabout",     u"unknown",
};

} // namespace

QString rawValue(DirectionAction action)
{
    return QString::fromUtf16(raws[size_t(action)]);
}

// Gives no value for a text outside the table; the caller picks the fallback.
std::optional<DirectionAction> directionActionFromRawValue(QStringView text)
{
    return RawValueTable<DirectionAction>::find(raws, text);
}

QList<DirectionAction> allDirectionActions()
{
    return RawValueTable<DirectionAction>::all(raws.size());
}

} // namespace model
