/*
 * Switches the shared list look between two fixed sets of values, with one signal for all three
 * properties.
 */
#include "kit/ui/list_appearance.h"

namespace kit {

ListAppearance::ListAppearance(QObject* parent)
    : QObject(parent)
{
}

void ListAppearance::applyAppListAppearance()
{
    // The look is already applied, so a repeated call emits nothing.
    if (!m_showsSeparators && m_separatorInset == 0 && m_usesAppBackground)
        return;
    m_showsSeparators = false;
    m_separatorInset = 0;
    m_usesAppBackground = true;
    Q_EMIT changed();
}

void ListAppearance::reset()
{
    m_showsSeparators = true;
    m_separatorInset = defaultSeparatorInset;
    m_usesAppBackground = false;
    Q_EMIT changed();
}

} // namespace kit
