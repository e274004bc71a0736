#pragma once

#include <QByteArray>
#include <QIODevice>

namespace scenarios {

// An NMEA stream that the scenario writes as it goes: the device's positions arrive when the scenario
// says, sentence by sentence, as from a receiver on a serial line.
class LiveNmeaFeed final : public QIODevice {
    Q_OBJECT
public:
    explicit LiveNmeaFeed(QObject* parent = nullptr);

    // Adds sentences to the stream; the reader is told on the next turn of the event loop.
    void send(const QByteArray& sentences);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }
    // The reader takes whole sentences.
    bool canReadLine() const override { return m_pending.contains('\n') || QIODevice::canReadLine(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_pending;
};

} // namespace scenarios
