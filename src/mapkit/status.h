#pragma once

#include <QString>

namespace mapkit {

// Outcome of a style or map operation: success, or a failure with a message meant for the console.
class Status {
public:
    static Status success() { return Status(); }
    static Status failure(QString message) { return Status(std::move(message)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    Status() = default;
    explicit Status(QString message)
        : m_failed(true)
        , m_error(std::move(message))
    {
    }
    bool m_failed = false;
    QString m_error;
};

} // namespace mapkit
