#include "support/qml_harness.h"
#include "support/drawn_scene.h"
#include "support/leak_check.h"
#include "support/manual_animation_driver.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QtMath>

#include <algorithm>

namespace testsupport {

namespace {

// Whether a picture drawn under the item is still loading: pictures below a fold load off the main
// thread, and a screenshot taken before they arrive shows a blank where they go.
bool picturesLoading(const QQuickItem* item)
{
    // QQuickImageBase's status: Loading.
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return picturesLoading(child); });
}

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

// The attached Accessible object exists only where a file set one of its properties.
const QObject* accessibleOf(const QQuickItem& item)
{
    for (const QObject* child : item.children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// Something a person taps, drags or types into: a button of Qt Quick Controls, an editable text, or
// an item that says it is one to assistive technology.
bool isControl(const QQuickItem& item)
{
    const QObject* accessible = accessibleOf(item);
    if (accessible && accessible->property("ignored").toBool())
        return false;
    if (item.inherits("QQuickAbstractButton") || item.inherits("QQuickSlider") ||
        item.inherits("QQuickTumbler"))
        return true;
    if (item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit"))
        return !item.property("readOnly").toBool();
    if (!accessible)
        return false;
    switch (accessible->property("role").toInt()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

struct PlacedControl {
    QQuickItem* item = nullptr;
    QRectF rect;
};

// Children in the order they are drawn: by z, then as declared.
QList<QQuickItem*> paintOrder(const QQuickItem& item)
{
    QList<QQuickItem*> children = item.childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    return children;
}

struct LayoutWalk {
    QRectF window;
    QList<PlacedControl> controls;
    QStringList faults;

    // clip: what the clipping parents leave in sight; scrollsX/Y: a scrolling parent may carry what it
    // holds past that edge.
    void visit(QQuickItem* item, QRectF clip, bool scrollsX, bool scrollsY)
    {
        if (!item->isVisible() || item->opacity() <= 0.01)
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (item->clip())
            clip = clip.intersected(rect);
        if (item->inherits("QQuickFlickable")) {
            scrollsX = scrollsX || item->property("contentWidth").toReal() > item->width() + 0.5;
            scrollsY = scrollsY || item->property("contentHeight").toReal() > item->height() + 0.5;
        }
        if (item->isEnabled() && isControl(*item) && rect.width() > 0 && rect.height() > 0) {
            const QRectF seen = rect.intersected(clip);
            if (seen.isEmpty())
                return;
            const bool cutX = rect.left() < clip.left() - 0.5 || rect.right() > clip.right() + 0.5;
            const bool cutY = rect.top() < clip.top() - 0.5 || rect.bottom() > clip.bottom() + 0.5;
            if ((cutX && !scrollsX) || (cutY && !scrollsY))
                faults.append(describe(*item, rect) + QStringLiteral(" is cut off: only ") + box(seen) +
                              QStringLiteral(" is in sight"));
            controls.append({item, seen});
        }
        for (QQuickItem* child : paintOrder(*item))
            visit(child, clip, scrollsX, scrollsY);
    }

    // A control is covered where a tap at its centre would land on another drawn over it; one that
    // only overlaps its edge (a swap button on a field's end) leaves it reachable.
    void findCovered()
    {
        for (qsizetype below = 0; below < controls.size(); ++below) {
            for (qsizetype above = below + 1; above < controls.size(); ++above) {
                QQuickItem* a = controls[below].item;
                QQuickItem* b = controls[above].item;
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                if (controls[above].rect.contains(controls[below].rect.center()))
                    faults.append(describe(*b, controls[above].rect) + QStringLiteral(" covers ") +
                                  describe(*a, controls[below].rect));
            }
        }
    }

    static QString box(const QRectF& r)
    {
        return QStringLiteral("(%1, %2) %3x%4")
            .arg(QString::number(r.x(), 'f', 1), QString::number(r.y(), 'f', 1),
                 QString::number(r.width(), 'f', 1), QString::number(r.height(), 'f', 1));
    }

    static QString describe(const QQuickItem& item, const QRectF& rect)
    {
        QString name;
        if (const QObject* accessible = accessibleOf(item))
            name = accessible->property("name").toString();
        if (name.isEmpty())
            name = item.property("text").toString();
        QString line = QLatin1Char('"') + name + QLatin1Char('"');
        if (!item.objectName().isEmpty())
            line += QStringLiteral(" [") + item.objectName() + QLatin1Char(']');
        if (const QQmlContext* context = qmlContext(&item))
            line += QStringLiteral(" in ") + context->baseUrl().fileName();
        return line + QStringLiteral(" at ") + box(rect);
    }
};

} // namespace

namespace {

std::vector<std::function<void(QQmlEngine&)>>& engineSetups()
{
    static std::vector<std::function<void(QQmlEngine&)>> setups;
    return setups;
}

// One animation clock for the process, installed while any harness shows a window; never destroyed,
// as Qt's animation timer may outlive what a test's statics hold.
struct AnimationClock {
    ManualAnimationDriver* driver = new ManualAnimationDriver;
    int holders = 0;
};

AnimationClock& animationClock()
{
    static AnimationClock clock;
    return clock;
}

// A frame, as the screen draws them.
constexpr int frameMs = 16;
// Far longer than any animation of the app or a chain of them; what runs past it never ends.
constexpr int settleLimitMs = 60000;

} // namespace

void QmlHarness::addEngineSetup(std::function<void(QQmlEngine&)> setup)
{
    engineSetups().push_back(std::move(setup));
}

namespace {

QHash<QString, QPointer<QObject>>& handedOver()
{
    static QHash<QString, QPointer<QObject>> handed;
    return handed;
}

// The initial properties with what the screens would hand this root added where it takes them.
QVariantMap withHandedOver(const QObject& root, QVariantMap properties)
{
    const QMetaObject* type = root.metaObject();
    for (auto it = handedOver().cbegin(); it != handedOver().cend(); ++it) {
        if (!it.value() || properties.contains(it.key()))
            continue;
        const int index = type->indexOfProperty(it.key().toUtf8().constData());
        if (index < 0)
            continue;
        const QMetaObject* wanted = type->property(index).metaType().metaObject();
        if (wanted && it.value()->metaObject()->inherits(wanted))
            properties.insert(it.key(), QVariant::fromValue<QObject*>(it.value()));
    }
    return properties;
}

} // namespace

QObject* QmlHarness::handOver(const QString& name, QObject* value)
{
    QObject* previous = handedOver().value(name);
    if (value)
        handedOver().insert(name, value);
    else
        handedOver().remove(name);
    return previous;
}

QmlHarness::QmlHarness()
{
    m_engine = std::make_unique<QQmlEngine>();
    // The app's modules, found as the app finds them.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    for (const auto& setup : engineSetups())
        setup(*m_engine);
}

QmlHarness::~QmlHarness()
{
    unload();
    if (m_holdsAnimationClock && --animationClock().holders == 0)
        animationClock().driver->release();
}

QQmlEngine& QmlHarness::engine()
{
    return *m_engine;
}

void QmlHarness::unload()
{
    delete m_root.data();
    if (m_ownsWindow && m_window) {
        testsupport::releaseUnusedTextures(*m_window);
        delete m_window.data();
    }
    m_window = nullptr;
    m_ownsWindow = false;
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
    // What an earlier load showed goes first, with the window made for it: left standing, its images'
    // textures outlive every window the leak check can draw.
    unload();
    QObject* object = component.beginCreate(m_engine->rootContext());
    if (!object) {
        m_errors = component.errorString();
        return false;
    }
    component.setInitialProperties(object, withHandedOver(*object, initialProperties));
    component.completeCreate();
    if (component.isError()) {
        m_errors = component.errorString();
        delete object;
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
    // Taken once the window shows, as its render loop installs a driver of its own then.
    if (!m_holdsAnimationClock) {
        m_holdsAnimationClock = true;
        if (animationClock().holders++ == 0)
            animationClock().driver->takeOver();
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
    settleAnimations(runMainLoop);
}

void QmlHarness::advanceAnimations(int ms)
{
    if (m_holdsAnimationClock)
        animationClock().driver->advanceBy(ms);
}

bool QmlHarness::settleAnimations(const std::function<void()>& runMainLoop)
{
    if (!m_root || !m_window)
        return true;
    ManualAnimationDriver& driver = *animationClock().driver;
    // What loops for ever keeps the clock running; what is left then stands still.
    const auto moving = [&] {
        return m_holdsAnimationClock && driver.isRunning() && m_window &&
               !stillMoving(*m_window, false).isEmpty();
    };
    int elapsed = 0;
    do {
        // Animations that were just started join the timer through posted calls.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        while (moving()) {
            if (elapsed >= settleLimitMs)
                return false;
            driver.advanceBy(frameMs);
            elapsed += frameMs;
            QCoreApplication::processEvents();
            if (runMainLoop)
                runMainLoop();
        }
        // What an animation's end let go of.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!m_root || !m_window)
            return true;
        // Positioners and layouts place what changed on the next frame, which the screen draws on its
        // own time: drawn here, a read does not depend on it. Placing may start a behaviour.
        (void)m_window->grabWindow();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    } while (moving());
    return true;
}

bool QmlHarness::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    int animated = 0;
    while (!condition()) {
        const bool animating = m_holdsAnimationClock && animationClock().driver->isRunning();
        // Given up once both clocks have run out: a busy machine still gets all of the animation time,
        // and what comes in real time (a picture loaded off the main thread) all of the real time.
        if (deadline.hasExpired() && (!animating || animated >= timeoutMs))
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (animating) {
            advanceAnimations(frameMs);
            animated += frameMs;
        } else {
            QTest::qWait(5);
        }
    }
    return true;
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

QStringList QmlHarness::layoutFaults() const
{
    if (!m_window)
        return {QStringLiteral("no window")};
    // Positioners lay out when the window polishes, before a frame.
    (void)m_window->grabWindow();
    LayoutWalk walk;
    walk.window = QRectF(QPointF(0, 0), QSizeF(m_window->size()));
    walk.visit(m_window->contentItem(), walk.window, false, false);
    walk.findCovered();
    return walk.faults;
}

void QmlHarness::resize(const QSize& size)
{
    if (!m_window)
        return;
    m_window->resize(size);
    if (m_ownsWindow) {
        if (auto* item = qobject_cast<QQuickItem*>(m_root.data()))
            item->setSize(QSizeF(size));
    }
}

QString QmlHarness::saveScreenshot(const QString& name)
{
    if (!m_window)
        return {};
    // A picture still loading after that is drawn as it stands.
    (void)QTest::qWaitFor([this] { return !picturesLoading(m_window->contentItem()); }, 5000);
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
