#pragma once

#include <QStringList>

namespace shell {

// The debug HTTP traffic inspector, started at launch with the hosts it leaves out.
class TrafficInspector {
public:
    virtual ~TrafficInspector() = default;

    virtual void start() = 0;
    virtual void setIgnoredHosts(const QStringList& hosts) = 0;
};

// The app's stand-in: writes what it was told to the console; the backend client writes each request
// itself.
class ConsoleTrafficInspector final : public TrafficInspector {
public:
    void start() override;
    void setIgnoredHosts(const QStringList& hosts) override;

    bool isStarted() const { return m_started; }
    const QStringList& ignoredHosts() const { return m_ignoredHosts; }

private:
    bool m_started = false;
    QStringList m_ignoredHosts;
};

} // namespace shell
