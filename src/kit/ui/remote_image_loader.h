#pragma once

#include "rx/cancellable.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace platform {
class HttpClient;
}

namespace kit {

// Fetches the bytes of one image for RemoteImage: loading until the answer arrives, then success with
// the body of a 2xx answer, or failure. Whether the bytes are an image is the view's to judge.
class RemoteImageLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Image loaders are made by their screen's store")
    Q_PROPERTY(LoadState state READ state NOTIFY stateChanged)

public:
    enum class LoadState { loading, success, failure };
    Q_ENUM(LoadState)

    // Starts the download at once; cancelled when the loader goes.
    RemoteImageLoader(const QUrl& url, platform::HttpClient& client, QObject* parent = nullptr);
    // Already settled (for bytes at hand, and for tests).
    RemoteImageLoader(LoadState state, QByteArray data, QObject* parent = nullptr);

    const QByteArray& data() const { return m_data; }
    LoadState state() const { return m_state; }

Q_SIGNALS:
    void stateChanged();

private:
    QByteArray m_data;
    LoadState m_state = LoadState::loading;
    rx::Cancellable m_request;
};

} // namespace kit
