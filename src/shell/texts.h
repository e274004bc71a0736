#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace shell {

// The string table's texts that the views fill in. QML reaches it as the singleton Texts.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: Qt 6.4 would make its own singleton instead of calling create().
    explicit Texts(QObject* parent);

    static Texts& sharedInstance();
    static Texts* create(QQmlEngine*, QJSEngine*);

    // The key's text used as a format with the given texts.
    Q_INVOKABLE static QString format(const QString& key, const QStringList& arguments);
    // "<page> of <count>" for the page indicator.
    Q_INVOKABLE static QString pageCount(int page, int of);
};

} // namespace shell
