/*
 * Holds the sort orders on offer, the one in force and the wheel's pending choice, which follows
 * the one in force until selectIndex moves it.
 */
#include "journeys/sort_by_picker_state.h"

#include "model/sort_type.h"

namespace journeys {

SortByPickerState::SortByPickerState(QObject* parent)
    : QObject(parent)
{
}

void SortByPickerState::setSorbyItems(const QStringList& items)
{
    if (items == sorbyItems())
        return;
    storeSorbyItems(items);
    Q_EMIT tmpSelectedItemChanged();
}

void SortByPickerState::setCurrentSelectedItem(const QString& item)
{
    if (item != currentSelectedItem())
        storeCurrentSelectedItem(item);
    // Runs even when the order in force is unchanged, which drops a pending choice.
    setTmpSelectedItem(item);
}

void SortByPickerState::selectIndex(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < sorbyItems().size())
        setTmpSelectedItem(sorbyItems().at(index));
}

QStringList SortByPickerState::titles() const
{
    QStringList titles;
    for (const QString& raw : sorbyItems()) {
        const auto type = model::sortTypeFromRawValue(raw);
        // An unknown order shows its raw value, so titles and items keep matching indexes.
        titles.append(type ? model::title(*type) : raw);
    }
    return titles;
}

} // namespace journeys
