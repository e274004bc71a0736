#pragma once

#include "backend/backend_error.h"
#include "backend/features_configuration.h"
#include "backend/launch_configuration_data_source.h"
#include "backend/poi_query_tolerance_configuration.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/zoom_level_configuration.h"
#include "model/launch_configuration.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace backend {

// Holds the launch configuration of the process: fetches it when created, keeps the last one received,
// decides whether this version of the app may run, and answers the configured values.
class LaunchConfigurationStore : public QObject,
                                 public rx::ObservableObject,
                                 public FeaturesConfiguration,
                                 public POIQueryToleranceConfiguration,
                                 public ZoomLevelConfiguration,
                                 public ScheduledDeparturesConfiguration {
    Q_OBJECT
    // The only published field: the other outcomes are read when it turns true.
    RX_PROPERTY(bool, hasCompleted, setHasCompleted, false)

public:
    enum class ConfigurationFailureReason { unknown = 0, disallowedVersion = 1, versionToLow = 2 };
    Q_ENUM(ConfigurationFailureReason)

    // Starts the first fetch before returning. The data source must outlive the store.
    LaunchConfigurationStore(LaunchConfigurationDataSource& dataSource, QString appVersionString,
                             std::optional<QString> buildNo, QObject* parent = nullptr);
    ~LaunchConfigurationStore() override;

    // Starts one fetch; the outcome arrives on a later turn of the main loop. Clears nothing: a retry
    // first resets hasCompleted, meetsRequirements and error itself.
    void fetchConfiguration();

    bool meetsRequirements() const { return m_meetsRequirements; }
    void setMeetsRequirements(bool value) { m_meetsRequirements = value; }
    const std::optional<ConfigurationFailureReason>& requirementFailureReason() const
    {
        return m_requirementFailureReason;
    }
    void setRequirementFailureReason(std::optional<ConfigurationFailureReason> reason)
    {
        m_requirementFailureReason = reason;
    }
    const std::optional<BackendError>& error() const { return m_error; }
    void setError(std::optional<BackendError> error) { m_error = std::move(error); }

    // "<version>.<build>", the build "0" when there is none: the form the gate compares.
    const QString& versionAndBuildNoString() const { return m_versionAndBuildNoString; }

    // The configured values, or their built-in values while there is no configuration.
    double defaultZoomLevel() const override;
    double searchPaddingPercent() const override;
    double requeryPaddingTolerancePercent() const override;
    std::optional<qint64> minimumPollingIntervalSec() const override;
    bool isParkingEnabled() const override;
    bool isTurnByTurnEnabled() const override;
    bool isFavouritesEnabled() const override;
    bool isOffersAndDiscountsEnabled() const override;
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override;
    std::optional<double> gpsUpdateDistanceMeters() const;

    // Orders version texts: runs of digits by their value, other characters one by one; a proper
    // prefix first. Negative, zero or positive.
    static int compareVersions(QStringView a, QStringView b);

private:
    std::pair<bool, std::optional<ConfigurationFailureReason>>
    checkConfigurationMeetsRequirements(const std::optional<model::LaunchConfiguration>& configuration) const;

    LaunchConfigurationDataSource& m_dataSource;
    QString m_appVersionString;
    QString m_versionAndBuildNoString;
    std::optional<model::LaunchConfiguration> m_configuration;
    bool m_meetsRequirements = false;
    std::optional<ConfigurationFailureReason> m_requirementFailureReason;
    std::optional<BackendError> m_error;
    rx::CancellableSet m_cancellables;
};

} // namespace backend
