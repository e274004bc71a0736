#include "rx/greeting_store.h"
#include "rx/recorder.h"

#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <memory>

using rxtest::Log;

TEST(StoreProperty, DeclaresPropertiesWithTheRightAccess)
{
    const QMetaObject& mo = GreetingStore::staticMetaObject;
    const QMetaProperty title = mo.property(mo.indexOfProperty("title"));
    const QMetaProperty count = mo.property(mo.indexOfProperty("count"));
    ASSERT_TRUE(title.isValid());
    ASSERT_TRUE(count.isValid());
    EXPECT_TRUE(title.isWritable());
    EXPECT_FALSE(count.isWritable());
    EXPECT_EQ(title.notifySignal().name(), "titleChanged");
    EXPECT_EQ(count.notifySignal().name(), "countChanged");
    EXPECT_EQ(mo.indexOfProperty("busy"), -1);

    const QMetaProperty name = mo.property(mo.indexOfProperty("name"));
    const QMetaProperty clock = mo.property(mo.indexOfProperty("clock"));
    EXPECT_TRUE(name.isWritable());
    EXPECT_EQ(name.notifySignal().name(), "nameChanged");
    EXPECT_EQ(clock.notifySignal().name(), "clockChanged");
    EXPECT_EQ(mo.indexOfProperty("hours"), -1);
    EXPECT_EQ(mo.indexOfSignal("hoursChanged()"), -1);

    GreetingStore store;
    QObject owner;
    store.setOwner(&owner);
    EXPECT_EQ(store.property("owner").value<QObject*>(), &owner);
}

TEST(StoreProperty, WillChangeThenPublisherThenStoreThenNotify)
{
    GreetingStore store;
    Log log;
    auto will = store.objectWillChange().sink([&] { log.push_back("will:" + store.title().toStdString()); });
    auto pub = store.titlePublisher().dropFirst().sink([&](const QString& v) {
        log.push_back("emit:" + v.toStdString() + ":" + store.title().toStdString());
    });
    QObject::connect(&store, &GreetingStore::titleChanged,
                     [&] { log.push_back("notify:" + store.title().toStdString()); });
    auto busy = store.busyPublisher().sink([&](bool v) { log.push_back(v ? "busy" : "idle"); });

    store.setTitle("Hi");
    store.setBusy(true);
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
    auto minutes = store.minutesPublisher().dropFirst().sink(
        [&](int v) { log.push_back("emit:" + std::to_string(v) + ":" + store.clock().toStdString()); });
    QObject::connect(&store, &GreetingStore::nameChanged,
                     [&] { log.push_back("notify:" + store.name().toStdString()); });
    QObject::connect(&store, &GreetingStore::clockChanged,
                     [&] { log.push_back("clock:" + store.clock().toStdString()); });

    // A write from QML goes through the store's setter.
    ASSERT_TRUE(store.setProperty("name", QStringLiteral("  Ada ")));
    store.setMinutes(45);
    store.setHours(10);
    EXPECT_EQ(log, (Log{"will:@9:30", "emit:Ada:", "notify:Ada", "will:Ada@9:30", "emit:45:9:30",
                        "clock:9:45", "will:Ada@9:45", "clock:10:45"}));
}

TEST(StoreProperty, QmlBindsToTheStoreAndWritesBack)
{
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
    std::unique_ptr<QObject> text(component.create());
    ASSERT_TRUE(text) << component.status() << component.errorString().toStdString();
    EXPECT_EQ(text->property("text").toString(), "Hello #0");

    // When NOTIFY fires the store already holds the new value, and the binding picks it up.
    QString seenInNotify;
    QObject::connect(&store, &GreetingStore::titleChanged, [&] { seenInNotify = store.title(); });
    store.setTitle("Welcome");
    store.setCount(3);
    EXPECT_EQ(seenInNotify, "Welcome");
    EXPECT_EQ(text->property("text").toString(), "Welcome #3");

    std::vector<QString> published;
    auto sub = store.titlePublisher().sink([&](const QString& v) { published.push_back(v); });
    QMetaObject::invokeMethod(text.get(), "rename", Q_ARG(QVariant, QVariant(QStringLiteral("From QML"))));
    EXPECT_EQ(store.title(), "From QML");
    EXPECT_EQ(published, (std::vector<QString>{"Welcome", "From QML"}));
    EXPECT_EQ(text->property("text").toString(), "From QML #3");
}
