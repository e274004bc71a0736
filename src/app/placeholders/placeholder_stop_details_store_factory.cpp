/*
 * Returns a fresh store on each call and drops the id and both route lists, so nothing carries
 * over from one card to the next.
 */
#include "app/placeholders/placeholder_stop_details_store_factory.h"

#include "app/placeholders/placeholder_stop_details_store.h"

namespace app {

std::shared_ptr<cards::StopDetailsStore>
PlaceholderStopDetailsStoreFactory::makeStore(const QString&, const QList<model::Route>&,
                                              const QList<model::Route>&)
{
    return std::make_shared<PlaceholderStopDetailsStore>();
}

} // namespace app
