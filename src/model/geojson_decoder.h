#pragma once

#include "model/decoded.h"
#include "model/destination_result.h"
#include "model/geojson_feature.h"
#include "model/poi_parking.h"
#include "model/point_of_interest.h"

#include <QByteArrayView>

namespace model {

// Readers of the stop-details, place-search and car-park-details answers.
class GeoJSONDecoder {
public:
    // The first feature of the collection, whose "property-identifier" must be "point_of_interest".
    static Decoded<GeoJSONFeature<PointOfInterest>> decodePointOfInterest(QByteArrayView bytes);
    // Every feature that reads; the others are left out with a console line.
    static Decoded<QList<DestinationResult>> decodeSearchDestinationResults(QByteArrayView bytes);
    // A car park's details, a plain JSON object.
    static Decoded<POIParking> decodePOIParking(QByteArrayView bytes);
};

} // namespace model
