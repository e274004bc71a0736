/*
 * Reads the app's version and build texts from the information list on first use and serves them
 * from a cache guarded by a mutex.
 */
#include "kit/bundle.h"

#include "platform/info_list.h"

#include <QMutex>

namespace kit {

namespace {

struct Values {
    QString versionNumber;
    std::optional<QString> ciBuildNumber;
    QString gitBranchNumber;
};

struct Cache {
    QMutex mutex;
    std::optional<Values> values;
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::optional<QString> textValue(const char* key)
{
    const QVariant value = platform::InfoList::value(QString::fromLatin1(key));
    // A value of another type, such as a number, counts as missing and is not converted to text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

Values values()
{
    auto& c = cache();
    // Held through the reading and the copying out, so concurrent first calls fill the cache once.
    QMutexLocker lock(&c.mutex);
    if (!c.values) {
        Values v;
        v.versionNumber = textValue("CFBundleShortVersionString").value_or(QStringLiteral("0"));
        v.ciBuildNumber = textValue("CFBundleVersion");
        if (v.ciBuildNumber == QStringLiteral("0"))
            v.ciBuildNumber.reset();
        v.gitBranchNumber = textValue("GitBranchNumber").value_or(QStringLiteral("0"));
        c.values = v;
    }
    return *c.values;
}

} // namespace

QString Bundle::versionNumberString()
{
    return values().versionNumber;
}
std::optional<QString> Bundle::ciBuildNumber()
{
    return values().ciBuildNumber;
}
QString Bundle::gitBranchNumber()
{
    return values().gitBranchNumber;
}

QString Bundle::buildNumberString()
{
    // One copy serves both parts. A bundle version of "0" with a branch number of "57" gives "57".
    const Values v = values();
    return v.ciBuildNumber.value_or(v.gitBranchNumber);
}

void Bundle::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.values.reset();
}

} // namespace kit
