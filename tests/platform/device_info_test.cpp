/*
 * Checks what the device information reports from two replaceable sources: a defaults store held
 * in memory and a file with the model name. The vendor identifier is created on first use and
 * written to the store, so it lasts as long as the store does and not the object. The model name
 * is read from the file, with a fixed text when that gives nothing.
 */
#include "platform/memory_user_defaults.h"
#include "platform/system_device_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::SystemDeviceInfo;

TEST(SystemDeviceInfo, VendorIdentifierIsMadeOnceAndKept)
{
    platform::MemoryUserDefaults defaults;
    // The object is a temporary and is gone after this line, so a later match can only come from
    // the defaults.
    const auto first = SystemDeviceInfo(defaults).vendorIdentifier();
    ASSERT_TRUE(first);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(*first)
                    .hasMatch())
        << first->toStdString();
    // Another instance over the same defaults (the next launch) reads the same identifier.
    EXPECT_EQ(SystemDeviceInfo(defaults).vendorIdentifier(), first);

    // A different device (other defaults) gets a different one.
    platform::MemoryUserDefaults otherDefaults;
    EXPECT_NE(SystemDeviceInfo(otherDefaults).vendorIdentifier(), first);
}

TEST(SystemDeviceInfo, StoredIdentifierIsReadUpperCaseAndADamagedOneIsReplaced)
{
    platform::MemoryUserDefaults defaults;
    defaults.setString(SystemDeviceInfo::vendorIdentifierKey, "6f1e2a3b-0c4d-4e5f-8a9b-0c1d2e3f4a5b");
    EXPECT_EQ(SystemDeviceInfo(defaults).vendorIdentifier(), "6F1E2A3B-0C4D-4E5F-8A9B-0C1D2E3F4A5B");

    defaults.setString(SystemDeviceInfo::vendorIdentifierKey, "not an identifier");
    const auto replaced = SystemDeviceInfo(defaults).vendorIdentifier();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size(), 36);
    // The replacement must be written back, or the next instance would make yet another
    // identifier.
    EXPECT_EQ(defaults.string(SystemDeviceInfo::vendorIdentifierKey), *replaced);
    EXPECT_EQ(SystemDeviceInfo(defaults).vendorIdentifier(), replaced);
}

TEST(SystemDeviceInfo, ModelNameComesFromTheFirmwareWithLinuxAsFallback)
{
    platform::MemoryUserDefaults defaults;
    QTemporaryDir dir;
    const QString path = dir.filePath("product_name");
    struct Case {
        std::optional<QByteArray> content;
        QString expected;
    };
    // The line break is trimmed from the first name. Blanks alone trim to nothing, which counts
    // the same as no file at all.
    const Case cases[] = {
        {QByteArray("Example Laptop 14 Gen 2\n"), "Example Laptop 14 Gen 2"},
        {QByteArray("  \n"), "Linux"},
        {std::nullopt, "Linux"},
    };
    for (const Case& c : cases) {
        // The path is shared by the cases, so without this the last one would still find the file
        // of the case before.
        QFile::remove(path);
        if (c.content) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.content);
        }
        EXPECT_EQ(SystemDeviceInfo(defaults, path).modelName(), c.expected);
    }
    SystemDeviceInfo device(defaults, path);
    EXPECT_FALSE(device.isAdvertisingTrackingEnabled());
    EXPECT_EQ(device.advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
}
