#include "parking/my_rate_presenter.h"

#include "parking/poi_parking_details_store.h"
#include "platform/url_opener.h"

#include <QUrl>

namespace parking {

MyRatePresenter::MyRatePresenter(QObject* parent)
    : QObject(parent)
{
}

void MyRatePresenter::handleBookParkingNow(const model::POIParking& parking, platform::UrlOpener& opener)
{
    const QUrl url(parking.bookingUrl.value_or(QString()), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return;
    if (opener.canOpenUrl(url))
        opener.openUrl(url);
}

void MyRatePresenter::bookParkingNow(POIParkingDetailsStore* store) const
{
    if (store && store->pOIParking())
        handleBookParkingNow(*store->pOIParking(), store->urlOpener());
}

} // namespace parking
