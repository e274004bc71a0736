#pragma once

#include "fault_rule.h"
#include "wire_format.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace sample {

struct BackendOptions {
    quint16 port = 8471;
    QString edition = QStringLiteral("lumra");
    QString configFile; // empty: the edition's file
    QString dataDir;
    QString clientId;
    QString clientSecret;
    QString securityClientId;
    QString securityClientSecret;
    quint64 seed = 1;
    std::optional<QDateTime> now;
    QString smsCode = QStringLiteral("123456");
    int tokenLifetimeSeconds = 3600;
    int recentLoginSeconds = 300;
    QList<FaultRule> faults;
    bool quiet = false;
    // What "/_control" requests must carry as X-Control-Token; a random one unless given.
    QString controlToken;

    // The build's development defaults for everything not given.
    static BackendOptions defaults();
    // Reads the command line (arguments[0] is the program); false with the reason on bad input.
    static bool parse(const QStringList& arguments, BackendOptions* options, QString* error);
    static QString usage();

    GeoPoint cityCentre() const;
    QTimeZone cityZone() const;
};

} // namespace sample
