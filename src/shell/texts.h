#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The string table's texts that the views fill in. QML reaches it as the singleton Texts.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Holds nothing: each engine makes its own.
    explicit Texts(QObject* parent = nullptr);

    // The key's text used as a format with the given texts.
    Q_INVOKABLE static QString format(const QString& key, const QStringList& arguments);
    // "<page> of <count>" for the page indicator.
    Q_INVOKABLE static QString pageCount(int page, int of);
};

} // namespace shell
