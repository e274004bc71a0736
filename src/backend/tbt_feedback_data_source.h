#pragma once

#include <QByteArray>
#include <QString>
#include "backend/backend_error.h"
#include "rx/publisher.h"

namespace backend {

// The end-of-trip rating of the journey being followed.
class TBTFeedbackDataSource {
public:
    virtual ~TBTFeedbackDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> feedback(qint64 score, const QString& code, const QString& comment) = 0;
};

} // namespace backend
