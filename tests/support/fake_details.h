#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/point_of_interest_details_data_source.h"
#include "rx/future.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>

namespace testsupport {

// A stop's details endpoint: every request is kept with its stop and answered when the test says so,
// through the app's own decoding.
struct FakeDetails : backend::PointOfInterestDetailsDataSource {
    struct Request {
        QString id;
        std::optional<rx::Promise<QByteArray, backend::BackendError>> promise;
        void resolve(QByteArray body) const { promise->resolve(std::move(body)); }
        void reject(backend::BackendError error) const { promise->reject(std::move(error)); }
    };
    std::deque<Request> requests;

    rx::Publisher<model::GeoJSONFeature<model::PointOfInterest>, backend::BackendError>
    fetchPointOfInterestDetails(const QString& id) override
    {
        auto& request = requests.emplace_back();
        request.id = id;
        return backend::AnswerDecoder::pointOfInterestDetails(rx::Future<QByteArray, backend::BackendError>(
            [&request](rx::Promise<QByteArray, backend::BackendError> promise) {
                request.promise.emplace(promise);
            }));
    }
};

} // namespace testsupport
