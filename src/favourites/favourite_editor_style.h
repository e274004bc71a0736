#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace favourites {

// The colours and measures of the favourite editor, for its QML views (the singleton
// FavouriteEditorStyle). The appearance is passed in, so that bindings redraw when it changes.
class FavouriteEditorStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FavouriteEditorStyle(QObject* parent = nullptr);

    Q_INVOKABLE QColor nickname(bool dark) const;
    Q_INVOKABLE QColor lineSeparate(bool dark) const;
    Q_INVOKABLE QColor deleteButton(bool dark) const;
    Q_INVOKABLE QColor pillBorder(bool dark) const;
    // The nickname field's clear button.
    Q_INVOKABLE QColor close(bool dark) const;

    // Three kind chips and their two gaps fill the card's inner width.
    Q_INVOKABLE static double chipWidth(double screenWidth) { return (screenWidth - 48 - 30) / 3; }
    // The loading placeholder keeps its image's 343 : 48 proportion, at most 60 high.
    Q_INVOKABLE static double placeholderHeight(double screenWidth);
    Q_INVOKABLE static double placeholderWidth(double screenWidth);
};

} // namespace favourites
