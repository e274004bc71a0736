/*
 * Supplies the fakes and sample data that the search tests stand on: a virtual main loop, a place
 * search that waits for the test to answer it, a user position sent by hand, and a builder of
 * GeoJSON answers. A search goes from the store into FakePlaceSearch, which queues a PlaceSearch;
 * the test then answers or fails it, and the bytes pass through the decoder on their way back. The
 * order matters: a request can be answered only once the returned publisher has been subscribed
 * to.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/search_destination_data_source.h"
#include "backend/user_location_data_source.h"
#include "kit/lumra_static_content.h"
#include "platform/console_capture.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "rx/current_value_subject.h"
#include "rx/virtual_scheduler.h"
#include "support/scoped_edition.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds this overload through the argument's own namespace, so it stands in the global
// one with QString. A failed comparison then prints the text in quotes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace searchtest {

// The city centre the sample data lies around.
constexpr double kCentreLatitude = -37.8124517;
constexpr double kCentreLongitude = 144.9595111;

// A virtual main loop and the console collected.
struct Device {
    rx::VirtualScheduler scheduler;
    // Built from the scheduler above, so it must stay below it; it is then also destroyed first.
    rx::ScopedMainScheduler main{scheduler};
    // The device's locale writes the distances.
    platform::ManualClock clock;
    platform::ConsoleCapture console;
};

using testsupport::ScopedEdition;

// One place search the store asked for, answered when the test says so.
struct PlaceSearch {
    QString text;
    std::optional<model::Coordinate> centre;
    // Empty until the publisher made for this request is subscribed to. Both answer and fail need
    // it set.
    rx::SubscriberPtr<QByteArray, backend::BackendError> subscriber;
    bool cancelled = false;

    // The body is raw, so a test can also send bytes that are no JSON and see how the decoder's
    // failure reaches the screen.
    void answer(const QByteArray& body) const
    {
        subscriber->onValue(body);
        subscriber->onCompletion(rx::Completion<backend::BackendError>::finished());
    }
    // No value goes ahead of the failure, and the error enters above the decoder, so no body is
    // decoded.
    void fail(const backend::BackendError& error) const
    {
        subscriber->onCompletion(rx::Completion<backend::BackendError>::failure(error));
    }
};

class FakePlaceSearch final : public backend::SearchDestinationDataSource {
public:
    std::deque<std::shared_ptr<PlaceSearch>> requests;

    rx::Publisher<QList<model::DestinationResult>, backend::BackendError>
    searchDestinationsData(const QString& searchText, const std::optional<model::Coordinate>& centre) override
    {
        auto request = std::make_shared<PlaceSearch>();
        request->text = searchText;
        request->centre = centre;
        // Queued at the call itself, before anything subscribes, so texts() lists a search as soon
        // as the store has asked for it.
        requests.push_back(request);
        return backend::AnswerDecoder::places(rx::Publisher<QByteArray, backend::BackendError>(
            [request](rx::SubscriberPtr<QByteArray, backend::BackendError> subscriber) {
                request->subscriber = std::move(subscriber);
                // Weakly: the request holds the subscriber, which holds this.
                return rx::Cancellable([weak = std::weak_ptr(request)] {
                    if (const auto r = weak.lock())
                        r->cancelled = true;
                });
            }));
    }

    QStringList texts() const
    {
        QStringList list;
        for (const auto& r : requests)
            list << r->text;
        return list;
    }
};

class FakeLocation final : public backend::UserLocationDataSource {
public:
    rx::CurrentValueSubject<OptionalCoordinate> location;
    bool permitted = true;

    // Hands out the subject itself, so a position the test sends later reaches those already
    // subscribed.
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    bool hasLocationPermissions() const override { return permitted; }
};

// One place of a search answer.
struct Place {
    Place(QString id, QString name, double latitude = kCentreLatitude, double longitude = kCentreLongitude,
          std::optional<QString> address = {}, std::optional<QString> type = {})
        : id(std::move(id))
        , name(std::move(name))
        , latitude(latitude)
        , longitude(longitude)
        , address(std::move(address))
        , type(std::move(type))
    {
    }

    QString id;
    QString name;
    double latitude = kCentreLatitude;
    double longitude = kCentreLongitude;
    std::optional<QString> address;
    std::optional<QString> type;
};

// An absent address or type leaves its key out of the properties, which is a different answer from
// an empty text.
inline QJsonObject feature(const Place& place)
{
    QJsonObject properties{{u"id"_qs, place.id}, {u"name"_qs, place.name}};
    if (place.address)
        properties.insert(u"address"_qs, *place.address);
    if (place.type)
        properties.insert(u"type"_qs, *place.type);
    // GeoJSON puts the longitude first, the reverse of the order in Place: the default place is
    // written as [144.9595111, -37.8124517].
    return QJsonObject{
        {u"type"_qs, u"Feature"_qs},
        {u"geometry"_qs, QJsonObject{{u"type"_qs, u"Point"_qs},
                                     {u"coordinates"_qs, QJsonArray{place.longitude, place.latitude}}}},
        {u"properties"_qs, properties}};
}

// A GeoJSON feature collection of the places.
inline QByteArray answer(const QList<Place>& places)
{
    // With no places the features array is empty but still there, so the answer reads as a search
    // that found nothing, not as a broken one.
    QJsonArray features;
    for (const Place& place : places)
        features.append(feature(place));
    return QJsonDocument(QJsonObject{{u"type"_qs, u"FeatureCollection"_qs}, {u"features"_qs, features}})
        .toJson(QJsonDocument::Compact);
}

} // namespace searchtest
