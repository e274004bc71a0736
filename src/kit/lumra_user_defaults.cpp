/*
 * Maps each of three stored marks to a fixed key and a typed call on the user defaults passed in.
 * For each mark, the getter, setter and observer share one key constant and one value type, so a
 * written value is the one that is read and observed. No state is held here, so callers must pass
 * the same defaults object to see each other's changes.
 */
#include "kit/lumra_user_defaults.h"

namespace kit {

qint64 LumraUserDefaults::showPulse(const platform::UserDefaults& defaults)
{
    return defaults.integer(showPulseKey);
}

void LumraUserDefaults::setShowPulse(qint64 value, platform::UserDefaults& defaults)
{
    defaults.setInteger(showPulseKey, value);
}

rx::Cancellable LumraUserDefaults::observeShowPulse(std::function<void(qint64)> observer,
                                                    platform::UserDefaults& defaults)
{
    // The observer is taken by value and moved on, so a caller's temporary is not copied.
    return defaults.observeInteger(showPulseKey, std::move(observer));
}

qint64 LumraUserDefaults::isShownParkingLegend(const platform::UserDefaults& defaults)
{
    return defaults.integer(isShownParkingLegendKey);
}

void LumraUserDefaults::setIsShownParkingLegend(qint64 value, platform::UserDefaults& defaults)
{
    defaults.setInteger(isShownParkingLegendKey, value);
}

rx::Cancellable LumraUserDefaults::observeIsShownParkingLegend(std::function<void(qint64)> observer,
                                                               platform::UserDefaults& defaults)
{
    return defaults.observeInteger(isShownParkingLegendKey, std::move(observer));
}

bool LumraUserDefaults::isAppOpenAtLeastOne(const platform::UserDefaults& defaults)
{
    return defaults.boolean(isAppOpenAtLeastOneKey);
}

void LumraUserDefaults::setIsAppOpenAtLeastOne(bool value, platform::UserDefaults& defaults)
{
    defaults.setBoolean(isAppOpenAtLeastOneKey, value);
}

rx::Cancellable LumraUserDefaults::observeIsAppOpenAtLeastOne(std::function<void(bool)> observer,
                                                              platform::UserDefaults& defaults)
{
    // This mark is a boolean, unlike the two integer ones, so its observer must go through
    // observeBoolean() to match its setter.
    return defaults.observeBoolean(isAppOpenAtLeastOneKey, std::move(observer));
}

} // namespace kit
