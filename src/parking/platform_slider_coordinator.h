#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace parking {

// Forwards the value changes of the platform's own slider control: writes the value to the bound
// property, picks the thumb image (the inactive one at exactly zero) and reports how many steps the
// control stands from its minimum.
class PlatformSliderCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The two-way value: valueProperty of valueTarget.
    Q_PROPERTY(QObject* valueTarget READ valueTarget WRITE setValueTarget NOTIFY bindingChanged)
    Q_PROPERTY(QString valueProperty READ valueProperty WRITE setValueProperty NOTIFY bindingChanged)
    Q_PROPERTY(QUrl imageActive MEMBER m_imageActive NOTIFY imagesChanged)
    Q_PROPERTY(QUrl imageInActive MEMBER m_imageInActive NOTIFY imagesChanged)
    Q_PROPERTY(float step MEMBER m_step NOTIFY stepChanged)
    RX_PUBLISHED_NOTIFY(QString, valueProperty, setValueProperty, bindingChanged, QStringLiteral("value"))
    // The thumb's image for the normal state, as of the last change.
    Q_PROPERTY(QUrl thumbImage READ thumbImage NOTIFY thumbImageChanged)

public:
    explicit PlatformSliderCoordinator(QObject* parent = nullptr);

    QObject* valueTarget() const { return m_valueTarget; }
    void setValueTarget(QObject* target);
    QUrl thumbImage() const { return m_thumbImage; }

    // The control's current value and minimum.
    Q_INVOKABLE void valueChanged(float controlValue, float minimumValue);

Q_SIGNALS:
    void bindingChanged();
    void imagesChanged();
    void stepChanged();
    void thumbImageChanged();
    // The user's value-changed action: the whole number of steps from the minimum (a half away from
    // zero), not the value itself.
    void valueStepsChanged(double steps);

private:
    QPointer<QObject> m_valueTarget;
    QUrl m_imageActive;
    QUrl m_imageInActive;
    float m_step = 0.1f;
    QUrl m_thumbImage;
};

} // namespace parking
