#include "kit/lumra_ui_color.h"

#include "kit/color_catalog.h"
#include "kit/color_conversion.h"
#include "kit/lumra_static_content.h"
#include "kit/system_color.h"

#include <QHash>
#include <QMutex>

#include <functional>

namespace kit {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, std::optional<DynamicColor>> colors;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::optional<DynamicColor> once(const char* member,
                                 const std::function<std::optional<DynamicColor>()>& resolve)
{
    auto& c = cache();
    const QString key = QString::fromLatin1(member);
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.colors.constFind(key);
        if (it != c.colors.cend())
            return *it;
    }
    // Resolved outside the lock: a fallback may be another member.
    const auto value = resolve();
    QMutexLocker lock(&c.mutex);
    return *c.colors.insert(key, value);
}

DynamicColor asset(const char* name, const DynamicColor& fallback)
{
    return ColorCatalog::named(QString::fromLatin1(name)).value_or(fallback);
}

// A named colour kept from its first read.
DynamicColor kept(const char* member, const char* name, const std::function<DynamicColor()>& fallback)
{
    return *once(member, [&] { return std::optional(asset(name, fallback())); });
}

} // namespace

using S = SystemColor;

DynamicColor LumraUIColor::yellow()
{
    return kept("yellow", "yellow", S::systemYellow);
}
DynamicColor LumraUIColor::green()
{
    return kept("green", "green", S::systemGreen);
}
DynamicColor LumraUIColor::pink()
{
    return kept("pink", "pink", S::systemPink);
}
DynamicColor LumraUIColor::blue()
{
    return kept("blue", "blue", S::systemBlue);
}
DynamicColor LumraUIColor::gray()
{
    return kept("gray", "gray", S::systemGray);
}
DynamicColor LumraUIColor::red()
{
    return kept("red", "red", S::systemRed);
}
DynamicColor LumraUIColor::bannerGray()
{
    return kept("bannerGray", "BannerColor", S::systemGray);
}
DynamicColor LumraUIColor::modalBackground()
{
    return kept("modalBackground", "ModalBackground", [] { return S::darkGray().withOpacity(0.6); });
}
DynamicColor LumraUIColor::cardDropShadow()
{
    return kept("cardDropShadow", "CardDropShadow", S::systemBackground);
}
DynamicColor LumraUIColor::mapAreaBackground()
{
    return kept("mapAreaBackground", "MapAreaBackground", S::systemBackground);
}
DynamicColor LumraUIColor::highlightLinkColor()
{
    return *once("highlightLinkColor", [] {
        const char* name =
            LumraStaticContent::isVESKAFlavour() ? "VESKAHighlightLinkColor" : "HighlightLinkColor";
        return std::optional(asset(name, S::systemPink()));
    });
}
DynamicColor LumraUIColor::appTextColor()
{
    return kept("appTextColor", "BlackTextColor", S::black);
}
DynamicColor LumraUIColor::secondaryAppTextColor()
{
    return kept("secondaryAppTextColor", "SecondBlackTextColor", S::secondaryLabel);
}
DynamicColor LumraUIColor::appSystemBackground()
{
    return kept("appSystemBackground", "AppSystemBackground", S::systemBackground);
}
DynamicColor LumraUIColor::cardHeaderViewBackground()
{
    return kept("cardHeaderViewBackground", "CardHeaderViewBg", S::systemBackground);
}
DynamicColor LumraUIColor::listViewBackground()
{
    return kept("listViewBackground", "CardContentViewBg", S::secondarySystemBackground);
}
DynamicColor LumraUIColor::greenCheckedBox()
{
    return kept("greenCheckedBox", "GreenCheckedColor", green);
}
DynamicColor LumraUIColor::grayTextColor()
{
    return kept("grayTextColor", "GrayTextColor", gray);
}
DynamicColor LumraUIColor::whiteTextColor()
{
    return kept("whiteTextColor", "WhiteTextColor", S::white);
}
DynamicColor LumraUIColor::searchbarBackground()
{
    return kept("searchbarBackground", "SearchbarBackground", S::systemGray6);
}
DynamicColor LumraUIColor::modelActionColor()
{
    return kept("modelActionColor", "ModalActionText", S::systemBlue);
}

DynamicColor LumraUIColor::Transport::airport()
{
    return kept("Transport.airport", "airport", S::label);
}

DynamicColor LumraUIColor::Transport::color(model::PointOfInterestType type)
{
    return asset(model::rawValue(type).toLatin1().constData(), S::label());
}

DynamicColor LumraUIColor::Transport::routeColor(model::OnStreetParking state)
{
    switch (state) {
    case model::OnStreetParking::availabilityLikely:
        return asset("availability_likely", S::label());
    case model::OnStreetParking::busy:
        return asset("busy", S::label());
    case model::OnStreetParking::notprovidedOnStreet:
        return asset("not_provided", S::label());
    }
    return S::label();
}

DynamicColor LumraUIColor::Transport::routeColor(model::JourneyLegType type)
{
    switch (type) {
    case model::JourneyLegType::walk:
        return asset("RouteLine_Walk", appTextColor());
    case model::JourneyLegType::cycle:
        return asset("RouteLine_Cycle", appTextColor());
    case model::JourneyLegType::drive:
        return asset("RouteLine_Drive", appTextColor());
    case model::JourneyLegType::train:
        return asset("train_station", S::label());
    case model::JourneyLegType::tram:
        return asset("tram_stop", S::label());
    case model::JourneyLegType::bus:
        return asset("bus_stop", S::label());
    case model::JourneyLegType::ferry:
        return asset("ferry_stop", S::label());
    }
    return S::label();
}

DynamicColor LumraUIColor::Transport::iconColor(model::JourneyLegType)
{
    return appTextColor();
}

DynamicColor LumraUIColor::Map::Cycle::LumraLegend::lts1()
{
    return kept("LumraLegend.lts1", "lts1", S::blue);
}
DynamicColor LumraUIColor::Map::Cycle::LumraLegend::lts2()
{
    return kept("LumraLegend.lts2", "lts2", S::green);
}
DynamicColor LumraUIColor::Map::Cycle::LumraLegend::lts3()
{
    return kept("LumraLegend.lts3", "lts3", S::yellow);
}
DynamicColor LumraUIColor::Map::Cycle::LumraLegend::lts4()
{
    return kept("LumraLegend.lts4", "lts4", S::orange);
}
DynamicColor LumraUIColor::Map::Cycle::Legend::lts1()
{
    return kept("Legend.lts1", "title1", S::blue);
}
DynamicColor LumraUIColor::Map::Cycle::Legend::lts2()
{
    return kept("Legend.lts2", "title2", S::green);
}
DynamicColor LumraUIColor::Map::Cycle::Legend::lts3()
{
    return kept("Legend.lts3", "title3", S::yellow);
}
DynamicColor LumraUIColor::Map::Cycle::Legend::lts4()
{
    return kept("Legend.lts4", "title4", S::orange);
}

DynamicColor LumraUIColor::Map::Search::SortBy()
{
    return kept("Search.SortBy", "SortBy", S::label);
}
DynamicColor LumraUIColor::Map::Search::distanceIconBg()
{
    return kept("Search.distanceIconBg", "CircleBg", S::gray);
}
DynamicColor LumraUIColor::Map::Search::RouteCondition::possibleDelays()
{
    return kept("RouteCondition.possibleDelays", "PossibleDelays", S::label);
}
DynamicColor LumraUIColor::Map::Search::RouteCondition::leastEffort()
{
    return kept("RouteCondition.leastEffort", "LeastEffort", S::label);
}
DynamicColor LumraUIColor::Map::Search::RouteCondition::leastCongested()
{
    return kept("RouteCondition.leastCongested", "LeastCongested", S::label);
}
DynamicColor LumraUIColor::Map::Search::RouteCondition::fastest()
{
    return kept("RouteCondition.fastest", "Fastest", S::label);
}

DynamicColor LumraUIColor::Map::POI::ClusteredColor::poi_count()
{
    return kept("poi_count", "poi_count", S::white);
}
std::optional<DynamicColor> LumraUIColor::Map::POI::UnClusteredColor::freeBay()
{
    return once("freeBay", [] { return ColorCatalog::named(QStringLiteral("free_bay")); });
}
std::optional<DynamicColor> LumraUIColor::Map::POI::UnClusteredColor::cost()
{
    return once("cost", [] { return ColorCatalog::named(QStringLiteral("cost")); });
}

DynamicColor LumraUIColor::Map::ParkingDetail::routeBtnTitle()
{
    return kept("ParkingDetail.routeBtnTitle", "WhiteTextColor", S::black);
}
DynamicColor LumraUIColor::Map::ParkingDetail::routeBtnBg()
{
    return kept("ParkingDetail.routeBtnBg", "BlackTextColor", S::black);
}
DynamicColor LumraUIColor::Map::Parking::normalTextColor()
{
    return kept("Map.Parking.normalTextColor", "Color_1C2F5E", S::black);
}

DynamicColor LumraUIColor::Disruption::red()
{
    return kept("Disruption.red", "Disruption_Red", S::label);
}
DynamicColor LumraUIColor::Disruption::orange()
{
    return kept("Disruption.orange", "Disruption_Orange", S::label);
}
DynamicColor LumraUIColor::Disruption::blue()
{
    return kept("Disruption.blue", "Disruption_Blue", S::label);
}

DynamicColor LumraUIColor::TurnByTurn::topOverlayBackground()
{
    return kept("TurnByTurn.topOverlayBackground", "TopOverlayBackground", appSystemBackground);
}
DynamicColor LumraUIColor::TurnByTurn::topOverlayText()
{
    return kept("TurnByTurn.topOverlayText", "TopOverlayText", S::label);
}
DynamicColor LumraUIColor::TurnByTurn::Feedback::backgroundOverlay()
{
    return kept("Feedback.backgroundOverlay", "FeedbackOverlay", S::systemGray3);
}
DynamicColor LumraUIColor::TurnByTurn::Feedback::backgroundColor()
{
    return kept("Feedback.backgroundColor", "AppSystemBackground", S::systemBackground);
}
DynamicColor LumraUIColor::TurnByTurn::Feedback::backgroundIconColor()
{
    return kept("Feedback.backgroundIconColor", "BackgroundIconColor", S::gray);
}
DynamicColor LumraUIColor::TurnByTurn::Feedback::close()
{
    return kept("Feedback.close", "Close", S::gray);
}

DynamicColor LumraUIColor::Dashboard::offerCellBackground()
{
    return kept("Dashboard.offerCellBackground", "OfferCellBackground", S::white);
}
DynamicColor LumraUIColor::Dashboard::grabbarBgColor()
{
    return kept("Dashboard.grabbarBgColor", "Grabbar", S::systemGray3);
}

DynamicColor LumraUIColor::Favourite::favouritePillBorderColor()
{
    return *once("Favourite.favouritePillBorderColor",
                 [] { return std::optional(DynamicColor::fixed(ColorConversion::fromHex(u"#B5B5B5"))); });
}

void LumraUIColor::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.colors.clear();
}

} // namespace kit
