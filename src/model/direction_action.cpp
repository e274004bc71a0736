#include "model/direction_action.h"

#include <array>

namespace model {

namespace {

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

std::optional<DirectionAction> directionActionFromRawValue(QStringView text)
{
    for (size_t i = 0; i < raws.size(); ++i) {
        if (text == QStringView(raws[i]))
            return DirectionAction(i);
    }
    return std::nullopt;
}

QList<DirectionAction> allDirectionActions()
{
    QList<DirectionAction> all;
    for (size_t i = 0; i < raws.size(); ++i)
        all.append(DirectionAction(i));
    return all;
}

} // namespace model
