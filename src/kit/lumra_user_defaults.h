/*
 * Declares static accessors for three persistent marks, each with a key, a getter, a setter and an
 * observer. The store is a parameter throughout, so tests or separate profiles can supply their
 * own. Reading needs only a const store, while writing and observing need a mutable one.
 */
#pragma once

#include "platform/user_defaults.h"
#include "rx/cancellable.h"

#include <QLatin1String>

#include <functional>

namespace kit {

// The map's one-time hints and the first-launch mark, kept in the user defaults they are
// given. Each reads 0 or false until written, and can be observed.
class LumraUserDefaults {
public:
    // The keys name values already saved on devices, so correcting a spelling such as "LENGEND"
    // would make the saved value read as 0 again.
    static constexpr QLatin1String showPulseKey{"HAS_OPEN_PARKING_LENGEND_ONCE"};
    static constexpr QLatin1String isShownParkingLegendKey{"HAS_SHOWN_PARKING_LEGEND_ONCE"};
    static constexpr QLatin1String isAppOpenAtLeastOneKey{"IS_OPENED_AT_LEAST_ONE_TIME"};

    // A number rather than a boolean; the setter stores whatever value it is given, without
    // limiting it to 0 and 1.
    static qint64 showPulse(const platform::UserDefaults& defaults);
    static void setShowPulse(qint64 value, platform::UserDefaults& defaults);
    // The returned handle controls the observation, so the compiler warns a caller that ignores
    // it.
    [[nodiscard]] static rx::Cancellable observeShowPulse(std::function<void(qint64)> observer,
                                                          platform::UserDefaults& defaults);

    static qint64 isShownParkingLegend(const platform::UserDefaults& defaults);
    static void setIsShownParkingLegend(qint64 value, platform::UserDefaults& defaults);
    [[nodiscard]] static rx::Cancellable observeIsShownParkingLegend(std::function<void(qint64)> observer,
                                                                     platform::UserDefaults& defaults);

    static bool isAppOpenAtLeastOne(const platform::UserDefaults& defaults);
    static void setIsAppOpenAtLeastOne(bool value, platform::UserDefaults& defaults);
    [[nodiscard]] static rx::Cancellable observeIsAppOpenAtLeastOne(std::function<void(bool)> observer,
                                                                    platform::UserDefaults& defaults);
};

} // namespace kit
