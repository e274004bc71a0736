#include "kit/ui/banner_data_model.h"

#include "kit/localized_string.h"
#include "kit/lumra_image.h"
#include "kit/ui/lumra_banner_store.h"

namespace kit::Banner {

BannerDataModel::BannerDataModel(const LumraBannerStore& alerStore)
    : title(alerStore.title().value_or(LocalizedString::Error::alert_generic_title()))
    , detail(alerStore.message().value_or(LocalizedString::Error::alert_generic_message()))
    , type(alerStore.type().value_or(alerStore.retryAction() ? BannerType::retry : BannerType::close))
    , buttonAction(alerStore.retryAction())
{
}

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
