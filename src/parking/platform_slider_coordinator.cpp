/*
 * Handles one slider change in a fixed order: write the bound property, choose the thumb image
 * from what it then reads, and signal the step count.
 */
#include "parking/platform_slider_coordinator.h"

#include <QVariant>

#include <cmath>

namespace parking {

PlatformSliderCoordinator::PlatformSliderCoordinator(QObject* parent)
    : QObject(parent)
{
}

void PlatformSliderCoordinator::setValueTarget(QObject* target)
{
    m_valueTarget = target;
    Q_EMIT bindingChanged();
}

void PlatformSliderCoordinator::valueChanged(float controlValue, float minimumValue)
{
    const QByteArray name = valueProperty().toUtf8();
    if (m_valueTarget)
        m_valueTarget->setProperty(name.constData(), double(controlValue));
    // Read back instead of using controlValue, so a target that adjusts the write decides the
    // image; without a target it is 0, hence inactive.
    const double bound = m_valueTarget ? m_valueTarget->property(name.constData()).toDouble() : 0;
    const QUrl image = bound == 0 ? m_imageInActive : m_imageActive;
    if (image != m_thumbImage) {
        m_thumbImage = image;
        Q_EMIT thumbImageChanged();
    }
    // std::round takes a half away from zero.
    Q_EMIT valueStepsChanged(double(std::round((controlValue - minimumValue) / m_step)));
}

} // namespace parking
