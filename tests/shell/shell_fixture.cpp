/*
 * Builds the surroundings the shell's tests run in: stores over scripted services, an installed
 * information list, virtual time and a QML harness. A test scripts a service, acts on a store or a
 * view, and then drains the scheduler so that the results arrive. ShellTest installs the list
 * before it builds the stores and drains pending work before it lets them go. ShellViewTest turns
 * Qt's event queue together with the scheduler. The functions at the end flatten the window's
 * accessibility tree into a list to search.
 */
#include "shell_fixture.h"

#include "backend/analytics_manager.h"
#include "kit/bundle.h"
#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/kit_theme.h"
#include "platform/info_list.h"
#include "shell/in_app_messenger.h"
#include "shell/shell_theme.h"
#include "support/qml_singletons.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>

namespace shelltest {

rx::Publisher<model::LaunchConfiguration, backend::BackendError>
ScriptedLaunchConfigurationSource::fetchLaunchConfiguration()
{
    ++m_fetches;
    auto subject =
        std::make_shared<rx::PassthroughSubject<model::LaunchConfiguration, backend::BackendError>>();
    // Each fetch gets a subject of its own, queued in call order, so overlapping fetches can be
    // answered one by one.
    m_waiting.push_back(subject);
    // The subject stays alive as long as a subscriber holds the publisher.
    return rx::Publisher<model::LaunchConfiguration, backend::BackendError>(
        [subject](rx::SubscriberPtr<model::LaunchConfiguration, backend::BackendError> s) {
            return subject->publisher().subscribe(s);
        });
}

bool ScriptedLaunchConfigurationSource::succeed(const model::LaunchConfiguration& configuration)
{
    if (m_waiting.empty())
        return false;
    auto subject = m_waiting.front();
    // Taken off the queue before sending, so a subscriber that fetches again while it handles the
    // answer joins the back of the queue. The local pointer keeps the subject alive through both
    // calls below.
    m_waiting.pop_front();
    subject->send(configuration);
    subject->finish();
    return true;
}

bool ScriptedLaunchConfigurationSource::fail(const backend::BackendError& error)
{
    if (m_waiting.empty())
        return false;
    auto subject = m_waiting.front();
    m_waiting.pop_front();
    subject->fail(error);
    return true;
}

AlertRecorder::AlertRecorder()
    : m_subscription(testsupport::appAlerts().presentAlertPublisher().publisher().sink(
          [this](const kit::LumraAlert::Alert& alert) { alerts.append(alert); }))
{
}

backend::IdentityService::Record userRecord(const QString& uid, std::optional<QString> displayName,
                                            std::optional<QString> email)
{
    return backend::IdentityService::Record{uid, QStringLiteral("+61412345678"), std::move(email),
                                            std::move(displayName)};
}

model::LaunchConfiguration allowingConfiguration()
{
    model::LaunchConfiguration configuration;
    // The launch store is built with version 2.4, which lies above this minimum.
    configuration.ios.minVersion = QStringLiteral("1.0");
    return configuration;
}

ShellTest::ShellTest(const QString& edition)
{
    setEdition(edition);
    network.set(true);

    identity = std::make_shared<backend::ScriptedIdentityService>();
    provider =
        backend::FirebaseProvider::create(identity, defaults, backend::FirebaseProvider::Options{true});
    userStore = std::make_unique<backend::UserStore>(provider, defaults, &notifications);
    launchStore = std::make_unique<backend::LaunchConfigurationStore>(launchSource, QStringLiteral("2.4"),
                                                                      QStringLiteral("118"));
}

ShellTest::~ShellTest()
{
    // Pending work may still reach the stores, so it runs while they exist; the deferred deletes
    // follow, and the stores go after both.
    scheduler.runUntilIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    launchStore.reset();
    userStore.reset();
    testsupport::appTheme().setIsDark(false);
}

void ShellTest::setEdition(const QString& edition)
{
    platform::InfoList::install({
        {QStringLiteral("APP_FLAVOUR"), edition},
        {QStringLiteral("TERMS_URL"), QStringLiteral("https://lumra.example/terms")},
        {QStringLiteral("PRIVACY_URL"), QStringLiteral("https://lumra.example/privacy")},
        {QStringLiteral("APP_STORE_URL"), QStringLiteral("https://apps.example/lumra")},
        {QStringLiteral("VODARIR_TERM_AND_CONDITIONS"), QStringLiteral("6001101")},
        {QStringLiteral("VODARIR_PRIVACY_POLICY"), QStringLiteral("6001102")},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4")},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("118")},
    });
    // What the kit cached from the earlier list has to go before the theme refreshes, or values of
    // the old edition would stay in use.
    kit::LumraStaticContent::resetCacheForTesting();
    kit::Bundle::resetCacheForTesting();
    testsupport::appShellTheme().refresh();
}

void ShellTest::settleSession()
{
    scheduler.runUntilIdle();
}

ShellViewTest::ShellViewTest(const QString& edition)
    : ShellTest(edition)
{
}

bool ShellViewTest::load(const QString& name, const QVariantMap& properties)
{
    // The result is kept across settle(), which runs even after a failed load.
    const bool loaded = harness.load(component(name), properties);
    settle();
    return loaded;
}

void ShellViewTest::unload()
{
    delete harness.root();
    settle();
}

void ShellViewTest::turn()
{
    // Work in one queue can post to another, such as a scheduled task whose signal handler
    // schedules more. Three rounds carry a short chain through; a longer one needs another turn().
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not deliver deferred deletes when no event loop is running, so they
        // are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scheduler.runUntilIdle();
    }
}

void ShellViewTest::settle()
{
    turn();
    harness.settleAnimations([this] { scheduler.runUntilIdle(); });
}

namespace {

// Appends the showing nodes below node; true when one of them is a control.
bool readOutBelow(QAccessibleInterface* node, QList<ReadNode>& nodes)
{
    bool controls = false;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        // The index is kept and not a reference, because the recursive call appends to the same
        // list and may move its elements. Adding the node before its children puts a group ahead
        // of its contents.
        const qsizetype at = nodes.size();
        nodes.append({child->role(), child->text(QAccessible::Name), child->object(), false});
        // A control counts for the nodes above it, not for itself: a button without children keeps
        // holdsControls false, while the group around it gets true.
        const bool control = child->state().editable || child->state().focusable ||
                             (child->actionInterface() && !child->actionInterface()->actionNames().isEmpty());
        const bool below = readOutBelow(child, nodes);
        nodes[at].holdsControls = below;
        controls = controls || control || below;
    }
    return controls;
}

} // namespace

QList<ReadNode> readOut(QQuickWindow* window)
{
    QList<ReadNode> nodes;
    if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
        readOutBelow(root, nodes);
    return nodes;
}

bool liesIn(const ReadNode& node, const QQuickItem* item)
{
    // The cast gives null for an object that is no QQuickItem, and such a node lies in nothing.
    const auto* nodeItem = qobject_cast<const QQuickItem*>(node.object);
    return item && nodeItem && (nodeItem == item || item->isAncestorOf(nodeItem));
}

} // namespace shelltest
