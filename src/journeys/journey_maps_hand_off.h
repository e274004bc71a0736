#pragma once

#include "model/journey_detail_item.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kit {
class SystemMapsApp;
}

namespace platform {
class UrlOpener;
}

namespace journeys {

// Hands a walking or driving journey to an outside maps app: the other maps app when its address
// scheme opens, else the system maps app. It keeps the last address handed out, for the console and
// for whoever checks what left the app.
class JourneyMapsHandOff : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen hands journeys off")
    Q_PROPERTY(int handOffCount READ handOffCount NOTIFY handedOff)
    Q_PROPERTY(QString lastAddress READ lastAddress NOTIFY handedOff)

public:
    enum class TravelMode { walking, cycling, driving };

    // The opener and the system maps app must outlive the hand-off.
    JourneyMapsHandOff(platform::UrlOpener& urlOpener, kit::SystemMapsApp& mapsApp,
                       QObject* parent = nullptr);

    // From the first leg of the chain: driving or cycling legs keep their mode, any other walks; an
    // empty chain drives.
    static TravelMode travelMode(const model::JourneyDetailItem& item);
    // Without both ends nothing is handed off.
    void handOff(const model::JourneyDetailItem& item);

    int handOffCount() const { return m_count; }
    const QString& lastAddress() const { return m_lastAddress; }

Q_SIGNALS:
    void handedOff();

private:
    platform::UrlOpener& m_urlOpener;
    kit::SystemMapsApp& m_mapsApp;
    int m_count = 0;
    QString m_lastAddress;
};

} // namespace journeys
