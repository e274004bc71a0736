/*
 * Fetches the launch configuration and turns it into answers for the rest of the app. The
 * constructor starts a fetch; the value handler stores the configuration and the verdict of the
 * version check, and the completion handler stores an error if there was one, then raises
 * hasCompleted. The getters read the stored configuration at each call, so before it arrives they
 * answer with fallbacks, false or nothing. The version check orders texts through compareVersions.
 */
#include "backend/launch_configuration_store.h"

#include "model/number_text.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace backend {

namespace {

// Only the branch that fits T is compiled, since QString::number does not take a QString. The
// quotes keep a received text "nil" distinct from a missing value.
template <class T>
QString optionalText(const std::optional<T>& value)
{
    if (!value)
        return QStringLiteral("nil");
    if constexpr (std::is_same_v<T, QString>)
        return u'"' + platform::Console::escaped(*value) + u'"';
    else if constexpr (std::is_same_v<T, double>)
        return model::NumberText::shortest(*value);
    else
        return QString::number(*value);
}

// The console's account of a configuration received, in lines; the server's texts escaped.
QString dump(const model::LaunchConfiguration& c)
{
    QStringList lines;
    lines << QStringLiteral("LaunchConfiguration(");
    lines << QStringLiteral("  id: ") + optionalText(c.id);
    lines << QStringLiteral("  ios: currentVersion ") + optionalText(c.ios.currentVersion) +
                 QStringLiteral(", minVersion \"") + platform::Console::escaped(c.ios.minVersion) +
                 QStringLiteral("\", denylist [") +
                 platform::Console::escaped(c.ios.denylist.join(QStringLiteral(", "))) + u']';
    lines << QStringLiteral("  defaultZoomLevel: ") + optionalText(c.defaultZoomLevel);
    lines << QStringLiteral("  minimumPollingIntervalSec: ") + optionalText(c.minimumPollingIntervalSec);
    lines << QStringLiteral("  searchPaddingPercent: ") + optionalText(c.searchPaddingPercent);
    lines << QStringLiteral("  requeryPaddingTolerancePercent: ") +
                 optionalText(c.requeryPaddingTolerancePercent);
    lines << QStringLiteral("  gpsUpdateIntervalSec: ") + optionalText(c.gpsUpdateIntervalSec);
    lines << QStringLiteral("  gpsUpdateDistanceMeters: ") + optionalText(c.gpsUpdateDistanceMeters);
    const auto on = [](bool value) { return value ? QStringLiteral("on") : QStringLiteral("off"); };
    lines << QStringLiteral("  features: turnByTurn ") + on(c.isTurnByTurnEnabled()) +
                 QStringLiteral(", parking ") + on(c.isParkingEnabled()) + QStringLiteral(", favourites ") +
                 on(c.isFavouritesEnabled()) + QStringLiteral(", offersAndDiscounts ") +
                 on(c.isOffersAndDiscountsEnabled());
    lines << QStringLiteral(")");
    return lines.join(u'\n');
}

// ASCII digits only. QChar::isDigit also accepts digits of other scripts, while compareVersions
// needs u'0' as the sole zero and code order equal to numeric order.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// The combined text is built from the member because the parameter has been moved from by then, so
// m_appVersionString must stay declared first. Version 2.4.1 with build 57 gives 2.4.1.57.
LaunchConfigurationStore::LaunchConfigurationStore(LaunchConfigurationDataSource& dataSource,
                                                   QString appVersionString, std::optional<QString> buildNo,
                                                   QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
    , m_appVersionString(std::move(appVersionString))
    , m_versionAndBuildNoString(m_appVersionString + u'.' + buildNo.value_or(QStringLiteral("0")))
{
    fetchConfiguration();
}

LaunchConfigurationStore::~LaunchConfigurationStore() = default;

void LaunchConfigurationStore::fetchConfiguration()
{
    // Turns null once the store is destroyed, so the handlers test it before touching a member.
    // The console output needs no store.
    QPointer<LaunchConfigurationStore> weak(this);
    m_dataSource.fetchLaunchConfiguration()
        .receiveOn(rx::Scheduler::main())
        .sink(
            [weak](const model::LaunchConfiguration& configuration) {
                platform::Console::print("Loaded Launch Config");
                if (weak) {
                    weak->m_configuration = configuration;
                    // Verdict and reason are replaced together, so a configuration that passes
                    // also clears an earlier reason.
                    const auto [allowed, reason] = weak->checkConfigurationMeetsRequirements(configuration);
                    weak->m_meetsRequirements = allowed;
                    weak->m_requirementFailureReason = reason;
                }
                platform::Console::printLines(dump(configuration));
            },
            [weak](const rx::Completion<BackendError>& completion) {
                if (completion.isFailure()) {
                    platform::Console::print("Error :", completion.error().description());
                    if (weak)
                        weak->m_error = completion.error();
                }
                // Raised last, on success and failure alike, so an observer finds the outcome
                // already stored. A failed fetch runs no version check and leaves the earlier
                // configuration and verdict in place.
                if (weak)
                    weak->setHasCompleted(true);
            })
        .storeIn(m_cancellables);
}

// Walks both texts with one index each. For 1.10 and 1.9 the leading "1." matches, then the runs
// 10 and 9 differ in length, so the first is greater. A digit facing a non-digit is compared by
// code unit.
int LaunchConfigurationStore::compareVersions(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the runs as numbers of any length: skip leading zeros, then length, then digits.
            qsizetype ei = i;
            while (ei < a.size() && isDigit(a[ei]))
                ++ei;
            qsizetype ej = j;
            while (ej < b.size() && isDigit(b[ej]))
                ++ej;
            QStringView ra = a.sliced(i, ei - i);
            QStringView rb = b.sliced(j, ej - j);
            // One digit stays, so 000 becomes 0 and 02 becomes 2.
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.sliced(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.sliced(1);
            // Without leading zeros the longer run is the larger number, and equal lengths order
            // as their digits do. Nothing is converted to an integer, so no run can overflow.
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            if (const int c = ra.compare(rb, Qt::CaseSensitive); c != 0)
                return c < 0 ? -1 : 1;
            // Each index jumps past its own run; they can differ afterwards, as with 02 and 2.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i].unicode() < b[j].unicode() ? -1 : 1;
        ++i;
        ++j;
    }
    // Without a difference, the loop ends when at least one text is used up. The one with
    // characters left is greater: 2.4 comes before 2.4.1, and also before 2.4.0.
    const bool aEnded = i == a.size();
    const bool bEnded = j == b.size();
    if (aEnded && bEnded)
        return 0;
    return aEnded ? -1 : 1;
}

std::pair<bool, std::optional<LaunchConfigurationStore::ConfigurationFailureReason>>
LaunchConfigurationStore::checkConfigurationMeetsRequirements(
    const std::optional<model::LaunchConfiguration>& configuration) const
{
    if (!configuration)
        return {false, ConfigurationFailureReason::unknown};
    // The deny list wins over the minimum.
    for (const QString& denied : configuration->ios.denylist) {
        if (denied == m_versionAndBuildNoString)
            return {false, ConfigurationFailureReason::disallowedVersion};
    }
    if (compareVersions(configuration->ios.minVersion, m_versionAndBuildNoString) > 0)
        return {false, ConfigurationFailureReason::versionToLow};
    return {true, std::nullopt};
}

// The fallback covers both no configuration and a configuration without this value, as in the two
// padding getters below.
double LaunchConfigurationStore::defaultZoomLevel() const
{
    return m_configuration && m_configuration->defaultZoomLevel
               ? *m_configuration->defaultZoomLevel
               : model::LaunchConfiguration::fallbackZoomLevel;
}

double LaunchConfigurationStore::searchPaddingPercent() const
{
    return m_configuration && m_configuration->searchPaddingPercent
               ? *m_configuration->searchPaddingPercent
               : model::LaunchConfiguration::defaultSearchPaddingPercent;
}

double LaunchConfigurationStore::requeryPaddingTolerancePercent() const
{
    return m_configuration && m_configuration->requeryPaddingTolerancePercent
               ? *m_configuration->requeryPaddingTolerancePercent
               : model::LaunchConfiguration::defaultRequeryPaddingTolerancePercent;
}

// No fallback here: in both cases the caller gets nothing and has to handle that.
std::optional<qint64> LaunchConfigurationStore::minimumPollingIntervalSec() const
{
    return m_configuration ? m_configuration->minimumPollingIntervalSec : std::nullopt;
}

// False until a configuration has arrived, as for the other feature switches below.
bool LaunchConfigurationStore::isParkingEnabled() const
{
    return m_configuration && m_configuration->isParkingEnabled();
}

bool LaunchConfigurationStore::isTurnByTurnEnabled() const
{
    return m_configuration && m_configuration->isTurnByTurnEnabled();
}

bool LaunchConfigurationStore::isFavouritesEnabled() const
{
    return m_configuration && m_configuration->isFavouritesEnabled();
}

bool LaunchConfigurationStore::isOffersAndDiscountsEnabled() const
{
    return m_configuration && m_configuration->isOffersAndDiscountsEnabled();
}

// The features are optional too, so both levels are tested before turnByTurn is read.
std::optional<model::LaunchConfiguration::TurnByTurn> LaunchConfigurationStore::turnByTurn() const
{
    if (!m_configuration || !m_configuration->features)
        return std::nullopt;
    return m_configuration->features->turnByTurn;
}

std::optional<double> LaunchConfigurationStore::gpsUpdateDistanceMeters() const
{
    return m_configuration ? m_configuration->gpsUpdateDistanceMeters : std::nullopt;
}

} // namespace backend
