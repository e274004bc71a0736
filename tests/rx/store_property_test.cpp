/*
 * Checks stores whose fields are at once Qt properties, publishers and sources of a store-wide
 * will-change notice. The order tests attach sinks and signal handlers that append to a log, write
 * through setters or setProperty, then compare the log. For a field with all three, a write sends
 * will-change first, then the publisher's value while the getter still returns the old one, then
 * the NOTIFY signal once the getter returns the new one. Publishers also replay the current value
 * on subscribing, which the tests drop, count or expect. Subscriptions stay in locals because a
 * handle that goes away ends its delivery.
 */
#include "rx/greeting_store.h"
#include "rx/inset_store.h"
#include "rx/recorder.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using rxtest::Log;

TEST(StoreProperty, DeclaresPropertiesWithTheRightAccess)
{
    // The static meta-object shows the declarations without an instance. An unknown name gives
    // index -1 and an invalid property, so the two asserts stop the test before anything is read
    // from one.
    const QMetaObject& mo = GreetingStore::staticMetaObject;
    const QMetaProperty title = mo.property(mo.indexOfProperty("title"));
    const QMetaProperty count = mo.property(mo.indexOfProperty("count"));
    ASSERT_TRUE(title.isValid());
    ASSERT_TRUE(count.isValid());
    EXPECT_TRUE(title.isWritable());
    EXPECT_FALSE(count.isWritable());
    EXPECT_EQ(title.notifySignal().name(), "titleChanged");
    EXPECT_EQ(count.notifySignal().name(), "countChanged");
    // The store has setBusy and busyPublisher, yet -1 shows that busy is not a Qt property, so QML
    // cannot bind to it.
    EXPECT_EQ(mo.indexOfProperty("busy"), -1);

    const QMetaProperty name = mo.property(mo.indexOfProperty("name"));
    const QMetaProperty clock = mo.property(mo.indexOfProperty("clock"));
    EXPECT_TRUE(name.isWritable());
    EXPECT_EQ(name.notifySignal().name(), "nameChanged");
    EXPECT_EQ(clock.notifySignal().name(), "clockChanged");
    // The hours can be set from C++ but have neither a property nor a signal of their own; their
    // changes are announced through clockChanged. The signal lookup needs the full signature,
    // parentheses included.
    EXPECT_EQ(mo.indexOfProperty("hours"), -1);
    EXPECT_EQ(mo.indexOfSignal("hoursChanged()"), -1);

    GreetingStore store;
    QObject owner;
    // The pointer is set in C++ and read back through the meta-object, so it has to survive the
    // trip through QVariant.
    store.setOwner(&owner);
    EXPECT_EQ(store.property("owner").value<QObject*>(), &owner);
}

TEST(StoreProperty, WillChangeThenPublisherThenStoreThenNotify)
{
    GreetingStore store;
    Log log;
    auto will = store.objectWillChange().sink([&] { log.push_back("will:" + store.title().toStdString()); });
    // Without dropFirst the replay would put "emit:Hello:Hello" at the head of the log. Each entry
    // pairs the delivered value with what the getter returns at that moment.
    auto pub = store.titlePublisher().dropFirst().sink([&](const QString& v) {
        log.push_back("emit:" + v.toStdString() + ":" + store.title().toStdString());
    });
    QObject::connect(&store, &GreetingStore::titleChanged,
                     [&] { log.push_back("notify:" + store.title().toStdString()); });
    // This sink keeps its replay, so "idle" is logged before the first write.
    auto busy = store.busyPublisher().sink([&](bool v) { log.push_back(v ? "busy" : "idle"); });

    store.setTitle("Hi");
    store.setBusy(true);
    // setTitle("Hi") gives "will:Hello", "emit:Hi:Hello" and "notify:Hi": the title changes
    // between the last two. setBusy(true) then sends the same store-wide notice, which now reads
    // "Hi", although busy has no NOTIFY signal.
    EXPECT_EQ(log, (Log{"idle", "will:Hello", "emit:Hi:Hello", "notify:Hi", "will:Hi", "busy"}));
}

TEST(StoreProperty, CustomSetterAndSharedSignalKeepTheOrderOfAWrite)
{
    GreetingStore store;
    Log log;
    auto will = store.objectWillChange().sink(
        [&] { log.push_back("will:" + store.name().toStdString() + "@" + store.clock().toStdString()); });
    auto name = store.namePublisher().dropFirst().sink([&](const QString& v) {
        log.push_back("emit:" + v.toStdString() + ":" + store.name().toStdString());
    });
    // The delivered minutes are logged next to the clock text, which is still the one from before
    // the write.
    auto minutes = store.minutesPublisher().dropFirst().sink(
        [&](int v) { log.push_back("emit:" + std::to_string(v) + ":" + store.clock().toStdString()); });
    QObject::connect(&store, &GreetingStore::nameChanged,
                     [&] { log.push_back("notify:" + store.name().toStdString()); });
    // One signal serves both the minutes and the hours, so each of the two writes below must raise
    // it once.
    QObject::connect(&store, &GreetingStore::clockChanged,
                     [&] { log.push_back("clock:" + store.clock().toStdString()); });

    // A write from QML goes through the store's setter.
    ASSERT_TRUE(store.setProperty("name", QStringLiteral("  Ada ")));
    store.setMinutes(45);
    store.setHours(10);
    // The setter trims "  Ada " before publishing, so the sink gets "Ada" while the name is still
    // empty. Minutes 45 turn 9:30 into 9:45, then hours 10 give 10:45. Nothing subscribes to the
    // hours here, so that write leaves only a will and a clock entry.
    EXPECT_EQ(log, (Log{"will:@9:30", "emit:Ada:", "notify:Ada", "will:Ada@9:30", "emit:45:9:30",
                        "clock:9:45", "will:Ada@9:45", "clock:10:45"}));
}

TEST(StoreProperty, QmlBindsToTheStoreAndWritesBack)
{
    // The context does not own the store. Declared before the engine, the store is destroyed after
    // it, so no binding is left reading a dead object.
    GreetingStore store;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("store", &store);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Text {
            text: store.title + " #" + store.count
            function rename(name) { store.title = name }
        }
    )",
                      QUrl(QStringLiteral("qrc:/rxtest/Greeting.qml")));
    // The caller owns what create() returns, and a null result means the QML failed to load; the
    // assert then prints the component's errors.
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.status() << component.errorString().toStdString();
    EXPECT_EQ(text->property("text").toString(), "Hello #0");

    // When NOTIFY fires the store already holds the new value, and the binding picks it up.
    QString seenInNotify;
    QObject::connect(&store, &GreetingStore::titleChanged, [&] { seenInNotify = store.title(); });
    store.setTitle("Welcome");
    // The count is set from C++ and the binding reads it together with the title, so the text
    // follows either of them.
    store.setCount(3);
    EXPECT_EQ(seenInNotify, "Welcome");
    EXPECT_EQ(text->property("text").toString(), "Welcome #3");

    std::vector<QString> published;
    // Subscribing after a write shows that the replay is the held "Welcome" and not the initial
    // "Hello".
    auto sub = store.titlePublisher().sink([&](const QString& v) { published.push_back(v); });
    // An untyped parameter of a QML function is a QVariant, so the argument has to be wrapped as
    // one or the call finds no match. The assignment inside rename goes through the property's
    // setter, which is why the publisher delivers it too.
    QMetaObject::invokeMethod(text.get(), "rename", Q_ARG(QVariant, QVariant(QStringLiteral("From QML"))));
    EXPECT_EQ(store.title(), "From QML");
    EXPECT_EQ(published, (std::vector<QString>{"Welcome", "From QML"}));
    EXPECT_EQ(text->property("text").toString(), "From QML #3");
}

TEST(StoreProperty, DistinctFormsSkipWritesOfTheHeldValue)
{
    {
        const QMetaObject& mo = InsetStore::staticMetaObject;
        const QMetaProperty height = mo.property(mo.indexOfProperty("height"));
        const QMetaProperty label = mo.property(mo.indexOfProperty("label"));
        EXPECT_TRUE(height.isWritable());
        EXPECT_FALSE(label.isWritable());
        EXPECT_EQ(height.notifySignal().name(), "heightChanged");
        EXPECT_EQ(label.notifySignal().name(), "labelChanged");
    }

    // Each row writes one field twice from its initial value and counts what each write caused.
    struct Row {
        // The name must begin with the field's own name, because the loop picks the publisher to
        // count by that prefix.
        const char* field;
        std::function<void(InsetStore&)> first;
        std::function<void(InsetStore&)> second;
        // will-change notices, publisher deliveries after the replay, NOTIFY signals
        int wills, deliveries, notices;
    };
    // The initial values are height 100, an empty label, top 20 and bottom 0. A write is compared
    // with the value held just then, so 100 to 80.5 and back to 100 counts twice, while 80.5
    // written twice counts once.
    const std::vector<Row> rows = {
        {"height: equal, equal", [](InsetStore& s) { s.setHeight(100.0); },
         [](InsetStore& s) { s.setHeight(100.0); }, 0, 0, 0},
        {"height: new, same again", [](InsetStore& s) { s.setHeight(80.5); },
         [](InsetStore& s) { s.setHeight(80.5); }, 1, 1, 1},
        {"height: new, back", [](InsetStore& s) { s.setHeight(80.5); },
         [](InsetStore& s) { s.setHeight(100.0); }, 2, 2, 2},
        {"height from QML: equal, new", [](InsetStore& s) { s.setProperty("height", 100.0); },
         [](InsetStore& s) { s.setProperty("height", 64.0); }, 1, 1, 1},
        {"label: empty, text", [](InsetStore& s) { s.setLabel(QString()); },
         [](InsetStore& s) { s.setLabel(QStringLiteral("Docked")); }, 1, 1, 1},
        {"top: equal, new", [](InsetStore& s) { s.setTop(20); }, [](InsetStore& s) { s.setTop(44); }, 1, 1,
         1},
        {"top from QML: new, same again", [](InsetStore& s) { s.setProperty("top", 44); },
         [](InsetStore& s) { s.setProperty("top", 44); }, 1, 1, 1},
        {"bottom: equal, equal", [](InsetStore& s) { s.setBottom(0); }, [](InsetStore& s) { s.setBottom(0); },
         0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        InsetStore store;
        int wills = 0;
        int deliveries = -1; // the replay of the current value
        int notices = 0;
        auto will = store.objectWillChange().sink([&] { ++wills; });
        rx::CancellableSet subs;
        // The parameter is generic because the fields deliver different types, such as a double, a
        // QString and an int.
        auto count = [&](auto) { ++deliveries; };
        const std::string field = row.field;
        if (field.starts_with("height"))
            subs.insert(store.heightPublisher().sink(count));
        else if (field.starts_with("label"))
            subs.insert(store.labelPublisher().sink(count));
        else if (field.starts_with("top"))
            subs.insert(store.topPublisher().sink(count));
        else
            subs.insert(store.bottomPublisher().sink(count));
        // The three signals share one counter, so a write that also raised another field's signal
        // would fail its row.
        const auto countSignal = [&] { ++notices; };
        QObject::connect(&store, &InsetStore::heightChanged, countSignal);
        QObject::connect(&store, &InsetStore::labelChanged, countSignal);
        QObject::connect(&store, &InsetStore::insetsChanged, countSignal);

        row.first(store);
        row.second(store);
        EXPECT_EQ(wills, row.wills);
        EXPECT_EQ(deliveries, row.deliveries);
        EXPECT_EQ(notices, row.notices);
    }
}

TEST(StoreProperty, DistinctWriteKeepsTheOrderOfAWrite)
{
    InsetStore store;
    Log log;
    auto pub = store.topPublisher().dropFirst().sink(
        [&](int v) { log.push_back("emit:" + std::to_string(v) + ":" + std::to_string(store.top())); });
    QObject::connect(&store, &InsetStore::insetsChanged,
                     [&] { log.push_back("notify:" + std::to_string(store.top())); });
    store.setTop(30);
    store.setTop(30);
    // The first write delivers 30 while the getter still says 20, then notifies. The second finds
    // 30 already held and adds nothing.
    EXPECT_EQ(log, (Log{"emit:30:20", "notify:30"}));
}
