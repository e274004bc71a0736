/*
 * Answers for the device from the user defaults and a text file, writing each identifier as an
 * upper-case UUID without braces.
 */
#include "platform/system_device_info.h"

#include "platform/user_defaults.h"

#include <QFile>
#include <QUuid>

namespace platform {

namespace {

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Only a reference to the defaults is kept, so they must outlive this object.
SystemDeviceInfo::SystemDeviceInfo(UserDefaults& defaults, QString productNamePath)
    : m_defaults(defaults)
    , m_productNamePath(std::move(productNamePath))
{
}

std::optional<QString> SystemDeviceInfo::vendorIdentifier() const
{
    // A missing key reads as empty text, which parses to a null UUID just as damaged text does, so
    // one check covers both.
    const QUuid stored = QUuid::fromString(m_defaults.string(vendorIdentifierKey));
    if (!stored.isNull())
        return uuidText(stored);
    // Missing, or damaged: a new identifier replaces it for good.
    const QString created = uuidText(QUuid::createUuid());
    m_defaults.setString(vendorIdentifierKey, created);
    return created;
}

QString SystemDeviceInfo::modelName() const
{
    QFile file(m_productNamePath);
    if (file.open(QIODevice::ReadOnly)) {
        // Strips the line break at the end of the file; a file of nothing but white space becomes
        // empty and gives the fallback name.
        const QString name = QString::fromUtf8(file.readAll()).simplified();
        if (!name.isEmpty())
            return name;
    }
    return fallbackModelName;
}

QString SystemDeviceInfo::advertisingIdentifier() const
{
    return uuidText(QUuid());
}

} // namespace platform
