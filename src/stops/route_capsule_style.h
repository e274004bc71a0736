#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace stops {

// The colours and measures of a route capsule, for the capsules in QML (the singleton
// RouteCapsuleStyle). The appearance is passed in, so that bindings redraw when it changes.
class RouteCapsuleStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RouteCapsuleStyle(QObject* parent = nullptr);

    // The grey of an outlined capsule's text and outline.
    static QColor gray2(bool dark);
    static QColor gray3(bool dark);

    Q_INVOKABLE QColor routeColor(const QString& hexColor) const;
    // The named colour of a stop kind (by its raw value), else the label colour.
    Q_INVOKABLE QColor transportColor(const QString& type, bool dark) const;
    // White on a dark fill, dark text on a light one, grey on an outlined capsule.
    Q_INVOKABLE QColor textColor(const QColor& fill, bool isFilled, bool dark) const;
    Q_INVOKABLE QColor systemGray2(bool dark) const { return gray2(dark); }
    Q_INVOKABLE QColor systemGray3(bool dark) const { return gray3(dark); }
    Q_INVOKABLE double outlineWidth(bool isFilled) const;
    Q_INVOKABLE bool showsFavouriteDot(bool isForFavouriteSelection, bool isFilled,
                                       bool showFavIndicator) const;
    Q_INVOKABLE double extraHorizontalPadding(bool showsFavouriteDot) const;
};

} // namespace stops
