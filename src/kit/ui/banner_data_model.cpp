/*
 * Picks the banner's icon addresses; the button shows a close icon for the close type and refresh
 * otherwise.
 */
#include "kit/ui/banner_data_model.h"

#include "kit/lumra_image.h"

namespace kit::Banner {

QUrl BannerDataModel::infoIcon() const
{
    return LumraImage::BannerError::info().url();
}

QUrl BannerDataModel::buttonIcon() const
{
    return (type == BannerType::close ? LumraImage::BannerError::close() : LumraImage::BannerError::refresh())
        .url();
}

} // namespace kit::Banner
