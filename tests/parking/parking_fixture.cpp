/*
 * Reads a whole fixture file as bytes, from a path relative to the fixtures directory.
 */
#include "parking_fixture.h"

#include <QFile>

namespace parking_test {

QByteArray fixture(const char* path)
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/") + QString::fromLatin1(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

} // namespace parking_test
