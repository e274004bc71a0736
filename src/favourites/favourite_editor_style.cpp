/*
 * Gives the favourite editor's QML its colours, resolved for the light or dark appearance passed
 * in, and the size of its loading placeholder.
 */
#include "favourites/favourite_editor_style.h"

#include "kit/lumra_color.h"
#include "kit/lumra_ui_color.h"

#include <algorithm>

namespace favourites {

namespace {

kit::Appearance appearance(bool dark)
{
    return dark ? kit::Appearance::dark : kit::Appearance::light;
}

} // namespace

FavouriteEditorStyle::FavouriteEditorStyle(QObject* parent)
    : QObject(parent)
{
}

QColor FavouriteEditorStyle::nickname(bool dark) const
{
    // The fixed slate of the label all but vanishes on a dark card: there it is the capsules' grey.
    if (dark)
        return QColor(0xA4, 0xAC, 0xBF);
    return kit::LumraColor::Favourite::nickname().resolved(appearance(dark));
}

QColor FavouriteEditorStyle::lineSeparate(bool dark) const
{
    return kit::LumraColor::Favourite::lineSeparateColor().resolved(appearance(dark));
}

QColor FavouriteEditorStyle::deleteButton(bool dark) const
{
    return kit::LumraColor::Favourite::deleteFavouriteBtnColor().resolved(appearance(dark));
}

QColor FavouriteEditorStyle::pillBorder(bool dark) const
{
    return kit::LumraUIColor::Favourite::favouritePillBorderColor().resolved(appearance(dark));
}

QColor FavouriteEditorStyle::close(bool dark) const
{
    return kit::LumraUIColor::TurnByTurn::Feedback::close().resolved(appearance(dark));
}

// A 391 wide screen gives (391 - 48) * 48 / 343 = 48; from about 477 wide the cap of 60 holds.
double FavouriteEditorStyle::placeholderHeight(double screenWidth)
{
    return std::min(60.0, (screenWidth - 48) * 48 / 343);
}

// Derived from the capped height so that the proportion survives the cap: 48 high gives 343 wide,
// and 60 high gives 428.75.
double FavouriteEditorStyle::placeholderWidth(double screenWidth)
{
    return placeholderHeight(screenWidth) * 343 / 48;
}

} // namespace favourites
