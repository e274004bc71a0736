#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace journeys {

// The transport chips' rules and content for the views (the singleton TransportFilterChips); modes
// travel as their raw values.
class TransportFilterChips : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TransportFilterChips(QObject* parent = nullptr);

    // The offered chips, in order.
    Q_INVOKABLE QStringList chips() const;
    // The selection after a tap on the chip of `mode`.
    Q_INVOKABLE QStringList tap(const QStringList& selection, const QString& mode) const;
    Q_INVOKABLE bool isSelected(const QStringList& selection, const QString& mode) const;
    // The chip's drawing; empty for a mode shown by its title.
    Q_INVOKABLE QUrl image(const QString& mode) const;
    Q_INVOKABLE QString title(const QString& mode) const;
};

} // namespace journeys
