#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace parking {

// The rules of the drawn slider: where the thumb stands for a value and which value a drag gives. QML
// reaches it as the singleton SliderSteps.
class SliderSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SliderSteps(QObject* parent = nullptr);

    // The value's share of the range, within 0...1: a value outside the bounds (a height of 0 under a
    // lower bound of 0.9) would give a negative fill and thumb offset.
    Q_INVOKABLE static double percentage(double value, double lower, double upper);
    // The nearest whole number of steps, a half going away from zero.
    Q_INVOKABLE static double stepped(double raw, double step);
    // The thumb's offset kept on the track's run.
    Q_INVOKABLE static double clampedOffset(double offset, double run);
    // The value at a thumb offset: the share of the run over the range, in whole steps, within the
    // bounds; the lower bound when the track has no run.
    Q_INVOKABLE static double valueAt(double offset, double run, double lower, double upper, double step);
};

} // namespace parking
