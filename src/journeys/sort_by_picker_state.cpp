#include "journeys/sort_by_picker_state.h"

#include "model/sort_type.h"

namespace journeys {

SortByPickerState::SortByPickerState(QObject* parent)
    : QObject(parent)
{
}

void SortByPickerState::setSorbyItems(const QStringList& items)
{
    if (items == m_sorbyItems)
        return;
    m_sorbyItems = items;
    Q_EMIT sorbyItemsChanged();
    Q_EMIT tmpSelectedItemChanged();
}

void SortByPickerState::setCurrentSelectedItem(const QString& item)
{
    if (item != m_currentSelectedItem) {
        m_currentSelectedItem = item;
        Q_EMIT currentSelectedItemChanged();
    }
    setTmpSelectedItem(item);
}

void SortByPickerState::setTmpSelectedItem(const QString& item)
{
    if (item == m_tmpSelectedItem)
        return;
    m_tmpSelectedItem = item;
    Q_EMIT tmpSelectedItemChanged();
}

void SortByPickerState::selectIndex(int index)
{
    if (index >= 0 && index < m_sorbyItems.size())
        setTmpSelectedItem(m_sorbyItems.at(index));
}

QStringList SortByPickerState::titles() const
{
    QStringList titles;
    for (const QString& raw : m_sorbyItems) {
        const auto type = model::sortTypeFromRawValue(raw);
        titles.append(type ? model::title(*type) : raw);
    }
    return titles;
}

} // namespace journeys
