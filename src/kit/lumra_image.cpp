/*
 * Picks the drawing for a journey leg, a stop, a navigation step or an edition. The icon functions
 * map an enumerator to a drawing name in a switch and wrap that name with ImageAsset::named. The
 * generated members are included into this namespace after forEdition, because a helper must be
 * declared before the code that uses it.
 */
#include "kit/lumra_image.h"

#include "kit/lumra_static_content.h"

namespace kit {

namespace {

// The helper of the generated members: the drawing an edition shows.
QString forEdition(const QString& name, const QString& veskName)
{
    // The edition is asked on each call, so no choice is stored here.
    return LumraStaticContent::isVESKAFlavour() ? veskName : name;
}

} // namespace

#include "kit/generated/lumra_image.inc"

ImageAsset LumraImage::Transport::icon(model::JourneyLegType type)
{
    switch (type) {
    case model::JourneyLegType::walk:
        return ImageAsset::named(QStringLiteral("Walk_Icon"));
    case model::JourneyLegType::cycle:
        return ImageAsset::named(QStringLiteral("Cycle_Icon"));
    case model::JourneyLegType::drive:
        return ImageAsset::named(QStringLiteral("Car_Icon"));
    case model::JourneyLegType::train:
        return ImageAsset::named(QStringLiteral("Train_Icon"));
    case model::JourneyLegType::tram:
        return ImageAsset::named(QStringLiteral("Tram_Icon"));
    case model::JourneyLegType::bus:
        return ImageAsset::named(QStringLiteral("Bus_Icon"));
    case model::JourneyLegType::ferry:
        return ImageAsset::named(QStringLiteral("Ferry_Icon"));
    }
    // A value without a case above ends here and gives an asset with an empty name. As the switch
    // has no default label, a compiler that warns of unhandled enumerators can point to it when a
    // leg kind is added.
    return ImageAsset::named(QString());
}

ImageAsset LumraImage::Transport::icon(model::PointOfInterestType type)
{
    switch (type) {
    // Kinds that share a drawing share a return: both station kinds show the train, and night
    // buses show the same icon as day buses.
    case model::PointOfInterestType::train_station:
    case model::PointOfInterestType::vline_station:
        return ImageAsset::named(QStringLiteral("Train_Icon"));
    case model::PointOfInterestType::tram_stop:
        return ImageAsset::named(QStringLiteral("Tram_Icon"));
    case model::PointOfInterestType::bus_stop:
    case model::PointOfInterestType::night_bus_stop:
        return ImageAsset::named(QStringLiteral("Bus_Icon"));
    case model::PointOfInterestType::ferry_stop:
        return ImageAsset::named(QStringLiteral("Ferry_Icon"));
    }
    return ImageAsset::named(QString());
}

ImageAsset LumraImage::TbTNavigation::icon(model::DirectionAction action,
                                           const std::optional<QString>& transportType)
{
    using A = model::DirectionAction;
    // This start value also serves an action without a case below, so such a step shows the start
    // icon, not an empty name as in the Transport functions.
    const char* name = "icnStart";
    switch (action) {
    case A::start:
    case A::unknown:
        name = "icnStart";
        break;
    case A::switchmode:
        // This name is put together at run time, so it returns here and does not pass through the
        // literal pointer used by the other cases. A type "tram" gives "icnSwitch-tram"; with no
        // type the name is just "icnSwitch-".
        return ImageAsset::named(QStringLiteral("icnSwitch-") + transportType.value_or(QString()));
    case A::exit:
        name = "icnExit";
        break;
    case A::finish:
        name = "icnFinish";
        break;
    case A::slightlyLeft:
        name = "icnSlightlyLeft";
        break;
    case A::left:
        name = "icnLeft";
        break;
    case A::hardLeft:
        name = "icnHardLeft";
        break;
    case A::uturnLeft:
        name = "icnUturnLeft";
        break;
    case A::slightlyRight:
        name = "icnSlightlyRight";
        break;
    case A::right:
        name = "icnRight";
        break;
    case A::hardRight:
        name = "icnHardRight";
        break;
    case A::uturnRight:
        name = "icnUturnRight";
        break;
    case A::continueDirection:
        name = "icnContinue";
        break;
    case A::elevator:
        name = "icnElevator";
        break;
    case A::roundabout:
        name = "icnRoundAbout";
        break;
    }
    return ImageAsset::named(QString::fromLatin1(name));
}

} // namespace kit
