#pragma once

#include <QObject>

namespace shell {

// The uploader of recorded position batches, which lives as long as the window; guidance brings its
// queue and retries.
class LocationBatchManager : public QObject {
    Q_OBJECT

public:
    explicit LocationBatchManager(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace shell
