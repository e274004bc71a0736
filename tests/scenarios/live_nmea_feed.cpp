/*
 * Holds the sent bytes in one queue, which send() fills at the back and readData() drains from the
 * front.
 */
#include "live_nmea_feed.h"

#include <QTimer>

#include <cstring>

namespace scenarios {

LiveNmeaFeed::LiveNmeaFeed(QObject* parent)
    : QIODevice(parent)
{
    open(QIODevice::ReadOnly);
}

void LiveNmeaFeed::send(const QByteArray& sentences)
{
    m_pending.append(sentences);
    QTimer::singleShot(0, this, [this] {
        // Several sends can leave several of these calls waiting; once a reader has drained the
        // bytes, the later ones stay quiet.
        if (!m_pending.isEmpty())
            emit readyRead();
    });
}

qint64 LiveNmeaFeed::readData(char* data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, m_pending.size());
    std::memcpy(data, m_pending.constData(), size_t(count));
    m_pending.remove(0, count);
    return count;
}

qint64 LiveNmeaFeed::writeData(const char*, qint64)
{
    return -1;
}

} // namespace scenarios
