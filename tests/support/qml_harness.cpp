#include "support/qml_harness.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtMath>

namespace testsupport {

namespace {

// Each object is looked at once: most items are both a visual and an object child of their parent, and
// following both links to every depth would visit a deep item once per path, exponentially often.
QQuickItem* findItem(QObject* object, const QString& name, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return nullptr;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object); item && item->objectName() == name)
        return item;
    // Delegates of views and repeaters are visual children only, so walk both trees.
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (auto* found = findItem(child, name, seen))
                return found;
        }
    }
    for (QObject* child : object->children()) {
        if (auto* found = findItem(child, name, seen))
            return found;
    }
    return nullptr;
}

QQuickItem* findItem(QObject* object, const QString& name)
{
    QSet<QObject*> seen;
    return findItem(object, name, seen);
}

} // namespace

QmlHarness::QmlHarness()
{
    m_engine = std::make_unique<QQmlEngine>();
}

QmlHarness::~QmlHarness()
{
    delete m_root.data();
    if (m_ownsWindow)
        delete m_window.data();
}

QQmlEngine& QmlHarness::engine()
{
    return *m_engine;
}

bool QmlHarness::load(const QUrl& url, const QVariantMap& initialProperties)
{
    QQmlComponent component(m_engine.get(), url, QQmlComponent::PreferSynchronous);
    return finishLoad(component, initialProperties);
}

bool QmlHarness::loadData(const QByteArray& qml, const QVariantMap& initialProperties)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/inline/Inline.qml")));
    return finishLoad(component, initialProperties);
}

bool QmlHarness::finishLoad(QQmlComponent& component, const QVariantMap& initialProperties)
{
    m_errors.clear();
    if (component.isError()) {
        m_errors = component.errorString();
        return false;
    }
    QObject* object = component.createWithInitialProperties(initialProperties, m_engine->rootContext());
    if (!object) {
        m_errors = component.errorString();
        return false;
    }
    m_root = object;
    if (auto* window = qobject_cast<QQuickWindow*>(object)) {
        m_window = window;
        m_ownsWindow = false;
    } else if (auto* item = qobject_cast<QQuickItem*>(object)) {
        auto* window = new QQuickWindow;
        m_window = window;
        m_ownsWindow = true;
        const QSize size = item->width() > 0 && item->height() > 0
                               ? QSize(qCeil(item->width()), qCeil(item->height()))
                               : defaultWindowSize;
        window->resize(size);
        item->setParentItem(window->contentItem());
        if (item->width() <= 0 || item->height() <= 0)
            item->setSize(QSizeF(size));
    } else {
        m_errors = QStringLiteral("The root object is neither an item nor a window");
        return false;
    }
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window)) {
        m_errors = QStringLiteral("The window was never exposed");
        return false;
    }
    return true;
}

QQuickItem* QmlHarness::find(const QString& objectName) const
{
    if (auto* window = qobject_cast<QQuickWindow*>(m_root.data()))
        return findItem(window->contentItem(), objectName);
    return findItem(m_root, objectName);
}

bool QmlHarness::isVisible(const QString& objectName) const
{
    const QQuickItem* item = find(objectName);
    return item && item->isVisible();
}

void QmlHarness::settle(const std::function<void()>& runMainLoop)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (runMainLoop)
            runMainLoop();
    }
    if (m_root && m_window)
        (void)m_window->grabWindow();
}

bool QmlHarness::click(const QString& objectName)
{
    QQuickItem* item = find(objectName);
    if (!item || !item->isVisible() || !m_window)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool QmlHarness::typeText(const QString& objectName, const QString& text)
{
    QQuickItem* item = find(objectName);
    if (!item || !m_window)
        return false;
    m_window->requestActivate();
    (void)QTest::qWaitForWindowActive(m_window, 1000);
    item->forceActiveFocus();
    for (const QChar ch : text) {
        const int key =
            ch.isLetterOrNumber() && ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(m_window, &press);
        QCoreApplication::sendEvent(m_window, &release);
    }
    return item->hasActiveFocus();
}

QString QmlHarness::text(const QString& objectName) const
{
    return property(objectName, "text").toString();
}

QSizeF QmlHarness::size(const QString& objectName) const
{
    QQuickItem* item = find(objectName);
    return item ? item->size() : QSizeF();
}

QVariant QmlHarness::property(const QString& objectName, const char* name) const
{
    QQuickItem* item = find(objectName);
    return item ? item->property(name) : QVariant();
}

QString QmlHarness::saveScreenshot(const QString& name)
{
    if (!m_window)
        return {};
    const QImage image = m_window->grabWindow();
    if (image.isNull())
        return {};
    QDir().mkpath(screenshotDir());
    const QString path = screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    return image.save(path, "PNG") ? path : QString();
}

QString QmlHarness::screenshotDir()
{
    return QStringLiteral(LUMRA_SCREENSHOT_DIR);
}

} // namespace testsupport
