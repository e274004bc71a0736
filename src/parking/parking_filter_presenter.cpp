/*
 * Edits a private copy of a filter, so the original stays as it was until a host takes the copy
 * that apply() hands out. edit() makes the copy and must come first: before it, toggling,
 * resetting and applying do nothing. Changes to the copy's kinds or height come back as
 * editedChanged, which refreshes canApply and isdifferenceWithDefault.
 */
#include "parking/parking_filter_presenter.h"

namespace parking {

ParkingFilterPresenter::ParkingFilterPresenter(QObject* parent)
    : QObject(parent)
{
}

ParkingFilterPresenter::~ParkingFilterPresenter() = default;

QStringList ParkingFilterPresenter::choiceTitles() const
{
    // The list belongs to the store: a temporary store would be gone before the loop reads it.
    const parking::ParkingFilterStore defaults;
    QStringList titles;
    for (const auto& choice : defaults.listMultiChoice())
        titles.append(choice.second);
    return titles;
}

void ParkingFilterPresenter::edit(const parking::ParkingFilterStore& filter)
{
    // No parent is given because the shared pointer owns the copy; a parent would delete it as
    // well.
    m_edited = std::make_shared<parking::ParkingFilterStore>(filter, nullptr);
    connect(m_edited.get(), &parking::ParkingFilterStore::parkingTypeSelectChanged, this,
            &ParkingFilterPresenter::editedChanged);
    connect(m_edited.get(), &parking::ParkingFilterStore::heightValueChanged, this,
            &ParkingFilterPresenter::editedChanged);
    Q_EMIT editedFilterChanged();
    Q_EMIT editedChanged();
}

void ParkingFilterPresenter::editFilter(QObject* filter)
{
    if (auto* store = qobject_cast<parking::ParkingFilterStore*>(filter))
        edit(*store);
}

void ParkingFilterPresenter::toggle(int position)
{
    if (!m_edited || position < 0 || position >= m_edited->listMultiChoice().size())
        return;
    QList<int> chosen = m_edited->parkingTypeSelect();
    if (const qsizetype at = chosen.indexOf(position); at >= 0)
        chosen.removeAt(at);
    else
        chosen.append(position);
    m_edited->setParkingTypeSelect(chosen);
}

void ParkingFilterPresenter::resetToDefault()
{
    if (!m_edited)
        return;
    m_edited->setParkingTypeSelect(parking::ParkingFilterStore::allKinds());
    m_edited->setHeightValue(0);
}

void ParkingFilterPresenter::apply()
{
    if (!canApply())
        return;
    // This second reference keeps the copy alive through both calls, even if a listener to the
    // first calls edit() and replaces m_edited.
    const auto edited = m_edited;
    m_tapUpdate.send(edited);
    Q_EMIT applied(edited.get());
}

} // namespace parking
