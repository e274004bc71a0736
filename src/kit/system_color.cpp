/*
 * Defines the standard palette in code. The system colours go through pair() and carry separate
 * light and dark values, while the plain ones such as black() and orange() use
 * DynamicColor::fixed() and ignore the appearance.
 */
#include "kit/system_color.h"

namespace kit {

namespace {

DynamicColor pair(QRgb light, QRgb dark)
{
    // Values are 0xAARRGGBB. fromRgba() keeps the alpha byte, which the QColor constructor taking
    // a QRgb would ignore, making secondaryLabel() opaque.
    return {QColor::fromRgba(light), QColor::fromRgba(dark)};
}

} // namespace

DynamicColor SystemColor::systemYellow()
{
    return pair(0xFFF5C400, 0xFFFFD426);
}
DynamicColor SystemColor::systemGreen()
{
    return pair(0xFF2FB653, 0xFF3AD262);
}
DynamicColor SystemColor::systemPink()
{
    return pair(0xFFF0305A, 0xFFFF4468);
}
DynamicColor SystemColor::systemBlue()
{
    return pair(0xFF0A74F0, 0xFF1A8CFF);
}
DynamicColor SystemColor::systemGray()
{
    // Both appearances share this grey; only the light value of systemGray2() differs from it.
    return pair(0xFF8E8E93, 0xFF8E8E93);
}
// Lighter in the dark than the platform's own, so that grey text on a dark card stands at 4.5:1.
DynamicColor SystemColor::systemGray2()
{
    return pair(0xFFAEAEB2, 0xFF8E8E93);
}
DynamicColor SystemColor::systemGray3()
{
    return pair(0xFFC7C7CC, 0xFF48484A);
}
DynamicColor SystemColor::systemGray6()
{
    return pair(0xFFF2F2F7, 0xFF1C1C1E);
}
DynamicColor SystemColor::systemRed()
{
    return pair(0xFFF0382E, 0xFFFF4A40);
}
DynamicColor SystemColor::systemBackground()
{
    // The exact reverse of label(), so text in that colour keeps full contrast in both
    // appearances.
    return pair(0xFFFFFFFF, 0xFF000000);
}
DynamicColor SystemColor::secondarySystemBackground()
{
    return pair(0xFFF2F2F7, 0xFF1C1C1E);
}
DynamicColor SystemColor::label()
{
    return pair(0xFF000000, 0xFFFFFFFF);
}
DynamicColor SystemColor::secondaryLabel()
{
    // Alpha 0x99 is 153 of 255, or 60%, so the background shows through.
    return pair(0x993C3C43, 0x99EBEBF5);
}
DynamicColor SystemColor::black()
{
    return DynamicColor::fixed(Qt::black);
}
DynamicColor SystemColor::white()
{
    return DynamicColor::fixed(Qt::white);
}
DynamicColor SystemColor::darkGray()
{
    // One third of full brightness, about 85 of 255 per channel.
    return DynamicColor::fixed(QColor::fromRgbF(1.f / 3, 1.f / 3, 1.f / 3));
}
DynamicColor SystemColor::gray()
{
    return DynamicColor::fixed(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
}
DynamicColor SystemColor::blue()
{
    return DynamicColor::fixed(QColor::fromRgbF(0, 0, 1));
}
DynamicColor SystemColor::green()
{
    return DynamicColor::fixed(QColor::fromRgbF(0, 1, 0));
}
DynamicColor SystemColor::yellow()
{
    return DynamicColor::fixed(QColor::fromRgbF(1, 1, 0));
}
DynamicColor SystemColor::orange()
{
    return DynamicColor::fixed(QColor::fromRgbF(1, 0.5f, 0));
}

} // namespace kit
