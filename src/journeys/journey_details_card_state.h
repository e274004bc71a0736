#pragma once

#include "backend/analytics_use_case.h"
#include "model/journey_detail_item.h"
#include "platform/clock.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace backend {
class FeaturesConfiguration;
}

namespace stops {
class DisruptionAlerts;
}

namespace journeys {

// What the details card of a chosen journey shows and does. A cycling journey gets its duration,
// distance, arrival, climb and descent and the guidance start button over its turn-by-turn
// directions; any other journey its destination, arrival, leg chain and labels over the leg list.
// It also works out the card's three resting heights from the screen.
class JourneyDetailsCardState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the details card's state")

    Q_PROPERTY(bool isCycleJourney READ isCycleJourney CONSTANT)
    Q_PROPERTY(QString durationText READ durationText CONSTANT)
    Q_PROPERTY(QString distanceArrivalText READ distanceArrivalText CONSTANT)
    Q_PROPERTY(bool showsElevation READ showsElevation CONSTANT)
    Q_PROPERTY(QString ascentText READ ascentText CONSTANT)
    Q_PROPERTY(QString descentText READ descentText CONSTANT)
    Q_PROPERTY(bool showsStartButton READ showsStartButton NOTIFY showsStartButtonChanged)
    Q_PROPERTY(QString startButtonText READ startButtonText CONSTANT)
    Q_PROPERTY(QString destinationName READ destinationName CONSTANT)
    // Empty without an address.
    Q_PROPERTY(QString destinationAddress READ destinationAddress CONSTANT)
    Q_PROPERTY(QString arrivalText READ arrivalText CONSTANT)
    Q_PROPERTY(QVariantList chain READ chain CONSTANT)
    Q_PROPERTY(QString chainAccessibility READ chainAccessibility CONSTANT)
    Q_PROPERTY(QVariantList badges READ badges CONSTANT)
    // The directions list of a cycling journey (JourneyDirectionCell::values per row).
    Q_PROPERTY(QVariantList directionRows READ directionRows CONSTANT)
    Q_PROPERTY(bool hasDirections READ hasDirections CONSTANT)
    // The leg list of any other journey (JourneyDetailsList::rows).
    Q_PROPERTY(QVariantList legRows READ legRows CONSTANT)
    // The screen's height, its top safe-area inset (negative: the app has no window) and whether the
    // user's position is known; the paddings follow them.
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY geometryChanged)
    Q_PROPERTY(bool hasUserLocation READ hasUserLocation WRITE setHasUserLocation NOTIFY geometryChanged)
    // What the minimized card shows under its map-controls strip for its summary to read whole: the
    // space above the header, the header and the bottom safe area. 0 until the view has laid it out.
    Q_PROPERTY(qreal summaryHeight READ summaryHeight WRITE setSummaryHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal topExtraAppendingViewHeight READ topExtraAppendingViewHeight NOTIFY geometryChanged)
    Q_PROPERTY(qreal topPaddingForMinimized READ topPaddingForMinimized NOTIFY geometryChanged)
    Q_PROPERTY(qreal topPaddingForNormal READ topPaddingForNormal NOTIFY geometryChanged)
    Q_PROPERTY(qreal topPaddingForFullScreen READ topPaddingForFullScreen NOTIFY geometryChanged)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, screenHeight, setScreenHeight, geometryChanged, 844)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, topInset, setTopInset, geometryChanged, -1)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, hasUserLocation, setHasUserLocation, geometryChanged, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(qreal, summaryHeight, setSummaryHeight, geometryChanged, 0)

public:
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;

    // The top inset used when the app has no window.
    static constexpr qreal windowlessTopInset = 125;
    static constexpr qreal minimizedHeaderPeek = 47;

    struct Host {
        // The map screen's journey-details flag, with or without the card animation.
        std::function<void(bool presented, bool animated)> setPresented;
        // The guidance request.
        std::function<void(const JourneyDetailItemPtr&)> presentTurnByTurnNavigation;
    };

    // The features, the analytics and the disruptions list's requests must outlive the state.
    JourneyDetailsCardState(JourneyDetailItemPtr item, const backend::FeaturesConfiguration& features,
                            backend::AnalyticsUseCase& analytics, const stops::DisruptionAlerts& disruptions,
                            const platform::Clock& clock, Host host, QObject* parent = nullptr);

    // "1 hr 20 min" -> "1hr 20min"; any other count of words loses every space.
    static QString getDurationText(const QString& durationInMins);
    // Above 1000 m in kilometres with one decimal, else whole metres, unit right after the number.
    static QString distanceText(double metres);
    // The directions list: the first as the start row with the origin, the middle ones, the last as
    // the arrival row with the destination. None present, or an empty list: no rows.
    static QVariantList directionRows(const model::JourneyDetailItem& item);
    static bool showsStartButton(const model::JourneyDetailItem& item, bool turnByTurnEnabled);

    const JourneyDetailItemPtr& item() const { return m_item; }
    bool isCycleJourney() const { return m_item->isCycleJourney; }
    QString durationText() const { return getDurationText(m_item->durationInMins); }
    QString distanceArrivalText() const;
    bool showsElevation() const;
    QString ascentText() const;
    QString descentText() const;
    bool showsStartButton() const;
    QString startButtonText() const;
    QString destinationName() const;
    QString destinationAddress() const;
    QString arrivalText() const;
    QVariantList chain() const;
    QString chainAccessibility() const;
    QVariantList badges() const;
    QVariantList directionRows() const { return directionRows(*m_item); }
    bool hasDirections() const { return m_item->directions.has_value(); }
    QVariantList legRows() const;

    qreal topExtraAppendingViewHeight() const { return hasUserLocation() ? 120 : 60; }
    qreal topPaddingForMinimized() const;
    qreal topPaddingForNormal() const;
    qreal topPaddingForFullScreen() const { return -topExtraAppendingViewHeight(); }

    // The card came on screen: its screen state is reported.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void start();
    // The back button over the map (animated) and the header's close button (not animated).
    Q_INVOKABLE void back();
    Q_INVOKABLE void close();
    // The disruptions button of the leg row at this position of the chain.
    Q_INVOKABLE void showDisruptions(int legIndex);
    // The launch configuration may arrive while the card is up.
    Q_INVOKABLE void refreshFeatures();

Q_SIGNALS:
    void geometryChanged();
    void showsStartButtonChanged();

private:
    JourneyDetailItemPtr m_item;
    const backend::FeaturesConfiguration& m_features;
    backend::AnalyticsUseCase& m_analytics;
    const stops::DisruptionAlerts& m_disruptions;
    const platform::Clock& m_clock;
    Host m_host;
};

} // namespace journeys
