#pragma once

#include "backend/backend_error.h"
#include "rx/completion.h"
#include "rx/publisher.h"
#include <QString>

namespace backend {

// The end-of-trip rating of the journey being followed.
class TBTFeedbackDataSource {
public:
    virtual ~TBTFeedbackDataSource() = default;
    virtual rx::Publisher<rx::Unit, BackendError> feedback(qint64 score, const QString& code,
                                                           const QString& comment) = 0;
};

} // namespace backend
