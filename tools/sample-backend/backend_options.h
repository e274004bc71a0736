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
    // 0: the sample city as its plan has it. Above 0: its centre filled with that share of a real
    // centre's stops, car parks and kerbside stretches (1: 2,000 stops and 5,000 parking features).
    double density = 0;
    std::optional<QDateTime> now;
    QString smsCode = QStringLiteral("123456");
    int tokenLifetimeSeconds = 3600;
    int recentLoginSeconds = 300;
    QList<FaultRule> faults;
    bool quiet = false;
    // What "/_control" requests must carry as X-Control-Token; a random one unless given.
    QString controlToken;
    // A connection closes after this long without a request, and a request must arrive whole in
    // this long from its first byte.
    int idleTimeoutMs = 30000;
    // The largest request body taken. The largest real one is a batch of positions: some hundred
    // fixes, tens of kB; even a two-hour trip recorded every second stays under 2 MB.
    qint64 maxBodyBytes = 4 * 1024 * 1024;
    // locations.log and feedback.log each grow to this size, then move to "<name>.1" (replacing
    // the one before) and start again.
    qint64 logLimitBytes = 8 * 1024 * 1024;

    // The build's development defaults for everything not given.
    static BackendOptions defaults();
    // Reads the command line (arguments[0] is the program); false with the reason on bad input.
    static bool parse(const QStringList& arguments, BackendOptions* options, QString* error);
    static QString usage();

    GeoPoint cityCentre() const;
    QTimeZone cityZone() const;
};

} // namespace sample
