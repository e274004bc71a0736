/*
 * Turns the command line into one filled settings struct and derives the city's centre and time
 * zone from the chosen edition. parse() first overwrites its target with defaults() and then walks
 * the arguments as flag and value pairs, so an option not given keeps its default. A repeated
 * option replaces the earlier value, while each --fault adds a rule to the list. The first bad
 * input ends the walk, with the options before it already applied. cityCentre() and cityZone()
 * read the edition at each call, so their answers follow --edition only once parsing is done.
 */
#include "backend_options.h"

#include "city_plan.h"
#include "fault_injector.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#ifndef LUMRA_SAMPLE_CLIENT_ID
#define LUMRA_SAMPLE_CLIENT_ID "00000000000000000000000000000000"
#endif
#ifndef LUMRA_SAMPLE_CLIENT_SECRET
#define LUMRA_SAMPLE_CLIENT_SECRET "DevelopmentClientSecret000000000"
#endif
#ifndef LUMRA_SAMPLE_SECURITY_CLIENT_ID
// Without values of its own the security pair takes the ordinary one, so a build that sets only
// the ordinary pair expects the same credentials for both kinds of call.
#define LUMRA_SAMPLE_SECURITY_CLIENT_ID LUMRA_SAMPLE_CLIENT_ID
#endif
#ifndef LUMRA_SAMPLE_SECURITY_CLIENT_SECRET
#define LUMRA_SAMPLE_SECURITY_CLIENT_SECRET LUMRA_SAMPLE_CLIENT_SECRET
#endif

namespace sample {

BackendOptions BackendOptions::defaults()
{
    BackendOptions options;
    options.clientId = QStringLiteral(LUMRA_SAMPLE_CLIENT_ID);
    options.clientSecret = QStringLiteral(LUMRA_SAMPLE_CLIENT_SECRET);
    // Settled here, before any flag is read: a later --client-id changes clientId alone, and the
    // security pair changes only through its own flags.
    options.securityClientId = QStringLiteral(LUMRA_SAMPLE_SECURITY_CLIENT_ID);
    options.securityClientSecret = QStringLiteral(LUMRA_SAMPLE_SECURITY_CLIENT_SECRET);
    // This location is shared between applications, hence the subdirectory below. It is empty when
    // the platform can't determine one, and the temporary directory then stands in.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    options.dataDir = QDir(base).filePath(QStringLiteral("lumra-sample-backend"));
    QByteArray token(16, '\0');
    // The upper bound of bounded() is exclusive, so each byte is 0 to 255, drawn from the system's
    // generator. The 16 bytes become 32 hex digits, which also meet the rule parse() sets for
    // --control-token.
    for (char& c : token)
        c = char(QRandomGenerator::system()->bounded(256));
    options.controlToken = QString::fromLatin1(token.toHex());
    return options;
}

QString BackendOptions::usage()
{
    return QStringLiteral(
        "Usage: lumra-sample-backend [options]\n"
        "A loopback backend and identity service with sample data, for development and tests.\n"
        "\n"
        "  --port N                   port on 127.0.0.1 (default 8471; 0 picks a free port)\n"
        "  --edition lumra|qorin|vesk city and launch configuration (default lumra)\n"
        "  --config FILE              launch configuration to serve, read at every request\n"
        "  --data-dir DIR             favourites, identity users, logs (default: user data dir)\n"
        "  --client-id ID             expected \"client_id\" of ordinary calls\n"
        "  --client-secret SECRET     expected \"client_secret\" of ordinary calls\n"
        "  --security-client-id ID    expected \"client_id\" of /authenticate and /user/favourites\n"
        "  --security-client-secret S expected \"client_secret\" of those calls\n"
        "  --seed N                   seed of the sample data (default 1)\n"
        "  --density D                the centre as dense as D real centres (1: 2,000 stops and\n"
        "                             5,000 car parks and kerbside stretches); default 0, the plan\n"
        "  --now ISO8601              fixed \"now\" (e.g. 2026-03-02T08:00:00+11:00); default the clock\n"
        "  --sms-code CODE            the SMS code every verification accepts (default 123456)\n"
        "  --token-lifetime SECONDS   lifetime of identity and bearer tokens (default 3600)\n"
        "  --recent-login SECONDS     how recent a sign-in an e-mail change needs (default 300)\n"
        "  --fault PATH[:k=v,...]     inject a fault (keys status, delayMs, drop, malformed, redirect,\n"
        "                             times, method), e.g. --fault /api/journeys:status=503,times=1\n"
        "  --control-token TOKEN      what /_control requests must send as X-Control-Token\n"
        "                             (default: a new random one, printed at start)\n"
        "  --idle-timeout SECONDS     close connections idle this long (default 30; fractions allowed)\n"
        "  --quiet                    no line per request\n"
        "  --help                     this text\n");
}

bool BackendOptions::parse(const QStringList& arguments, BackendOptions* options, QString* error)
{
    *options = defaults();
    // Returning false from here lets each check store its reason and leave in one statement. The
    // error pointer is written without a test, so callers must pass a real string; on success it
    // stays untouched.
    const auto fail = [error](const QString& reason) {
        *error = reason;
        return false;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString flag = arguments[i];
        // Handled before the value lookup because it stands alone; a flag that gets past this
        // point uses up two arguments.
        if (flag == u"--quiet") {
            options->quiet = true;
            continue;
        }
        // This runs before the flag is recognised, so an unknown flag in last place ends here too,
        // which is why the message names both causes.
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value (or is unknown)").arg(flag));
        const QString value = arguments[++i];
        // Both limits are inclusive. Text that is no integer and a number out of range give the
        // same empty result, so each caller needs just one message. The limits also keep the
        // narrowing casts below lossless: 65535 still fits quint16, and 365 * 86400 = 31,536,000
        // fits int.
        const auto integer = [&](qint64 low, qint64 high) -> std::optional<qint64> {
            const auto number = wire::parseInteger(value);
            if (!number || *number < low || *number > high)
                return std::nullopt;
            return number;
        };
        if (flag == u"--port") {
            const auto port = integer(0, 65535);
            if (!port)
                return fail(QStringLiteral("--port takes 0 to 65535"));
            options->port = quint16(*port);
        } else if (flag == u"--edition") {
            if (value != u"lumra" && value != u"qorin" && value != u"vesk")
                return fail(QStringLiteral("--edition takes lumra, qorin or vesk"));
            options->edition = value;
        } else if (flag == u"--config") {
            options->configFile = value;
        } else if (flag == u"--data-dir") {
            options->dataDir = value;
        } else if (flag == u"--client-id") {
            options->clientId = value;
        } else if (flag == u"--client-secret") {
            options->clientSecret = value;
        } else if (flag == u"--security-client-id") {
            options->securityClientId = value;
        } else if (flag == u"--security-client-secret") {
            options->securityClientSecret = value;
        } else if (flag == u"--seed") {
            bool ok = false;
            options->seed = value.toULongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("--seed takes a whole number"));
        } else if (flag == u"--density") {
            const auto density = wire::parseNumber(value);
            if (!density || *density < 0 || *density > 10)
                return fail(QStringLiteral("--density takes a number from 0 to 10"));
            options->density = *density;
        } else if (flag == u"--now") {
            options->now = wire::parseDate(value);
            if (!options->now)
                return fail(QStringLiteral("--now takes a time such as 2026-03-02T08:00:00+11:00"));
        } else if (flag == u"--sms-code") {
            // Anchoring makes the whole value match, so seven digits fail instead of matching on
            // their first six. The code stays text, which keeps leading zeros: "012345" is not the
            // same as "12345".
            if (!QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{6}")))
                     .match(value)
                     .hasMatch())
                return fail(QStringLiteral("--sms-code takes six digits"));
            options->smsCode = value;
        } else if (flag == u"--token-lifetime") {
            const auto seconds = integer(1, 365 * 86400);
            if (!seconds)
                return fail(QStringLiteral("--token-lifetime takes a positive number of seconds"));
            options->tokenLifetimeSeconds = int(*seconds);
        } else if (flag == u"--recent-login") {
            const auto seconds = integer(0, 365 * 86400);
            if (!seconds)
                return fail(QStringLiteral("--recent-login takes a number of seconds"));
            options->recentLoginSeconds = int(*seconds);
        } else if (flag == u"--control-token") {
            // The pattern finds a character outside the range from "!" to "~", so one space,
            // control character or non-ASCII letter is enough to refuse the token.
            if (value.size() < 16 || value.contains(QRegularExpression(QStringLiteral("[^!-~]"))))
                return fail(QStringLiteral("--control-token takes at least 16 visible ASCII characters"));
            options->controlToken = value;
        } else if (flag == u"--idle-timeout") {
            const auto seconds = wire::parseNumber(value);
            if (!seconds || *seconds < 0.01 || *seconds > 86400)
                return fail(QStringLiteral("--idle-timeout takes a number of seconds from 0.01 to 86400"));
            // The cast drops fractions of a millisecond: 1.2345 seconds becomes 1234. The limits
            // above keep the result between 10 and 86,400,000, so it neither reaches zero nor
            // overflows int.
            options->idleTimeoutMs = int(*seconds * 1000);
        } else if (flag == u"--fault") {
            QString reason;
            const auto rule = FaultInjector::fromText(value, &reason);
            if (!rule)
                return fail(QStringLiteral("--fault %1: %2").arg(value, reason));
            options->faults.append(*rule);
        } else {
            return fail(QStringLiteral("unknown option %1").arg(flag));
        }
    }
    return true;
}

GeoPoint BackendOptions::cityCentre() const
{
    return CityPlan::builtIn(CityPlan::cityOfEdition(edition)).centre;
}

QTimeZone BackendOptions::cityZone() const
{
    const QTimeZone zone(edition == u"qorin" ? "Australia/Sydney" : "Australia/Melbourne");
    // The zone is invalid when the system's time zone data lacks the name. The fallback is a fixed
    // UTC+10 without daylight saving, so in January its local times are an hour behind those of
    // the named zones.
    return zone.isValid() ? zone : QTimeZone(10 * 3600);
}

} // namespace sample
