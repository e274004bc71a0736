#pragma once

#include "platform/user_defaults.h"

#include <QHash>

namespace platform {

// User defaults that live only as long as the object: for tests.
class MemoryUserDefaults final : public UserDefaults {
public:
    MemoryUserDefaults() = default;

protected:
    QVariant read(const QString& key) const override { return m_values.value(key); }
    void write(const QString& key, const QVariant& value) override { m_values.insert(key, value); }
    void erase(const QString& key) override { m_values.remove(key); }

private:
    QHash<QString, QVariant> m_values;
};

} // namespace platform
