#pragma once

#include "parking/parking_filter_store.h"
#include "rx/passthrough_subject.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace parking {

// The side menu's filter panel and whoever hosts it: the copy of the map's filter that the panel edits,
// made when the menu opens, and the subject on which Apply hands the edited copy back.
class ParkingFilterPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that hosts the side menu")
    // The copy being edited; null until the menu is first opened.
    Q_PROPERTY(QObject* editedFilter READ editedFilterObject NOTIFY editedFilterChanged)
    Q_PROPERTY(QStringList choiceTitles READ choiceTitles CONSTANT)
    Q_PROPERTY(bool canApply READ canApply NOTIFY editedChanged)
    Q_PROPERTY(bool isdifferenceWithDefault READ isdifferenceWithDefault NOTIFY editedChanged)

public:
    explicit ParkingFilterPresenter(QObject* parent = nullptr);
    ~ParkingFilterPresenter() override;

    // Receives the edited copy on Apply.
    rx::PassthroughSubject<std::shared_ptr<parking::ParkingFilterStore>>& tapUpdate() { return m_tapUpdate; }

    const std::shared_ptr<parking::ParkingFilterStore>& editedFilter() const { return m_edited; }
    QObject* editedFilterObject() const { return m_edited.get(); }
    QStringList choiceTitles() const;
    // Apply is off while no kind is chosen.
    bool canApply() const { return m_edited && !m_edited->parkingTypeSelect().isEmpty(); }
    bool isdifferenceWithDefault() const { return m_edited && m_edited->isdifferenceWithDefault(); }

    // A fresh copy of the map's filter (its kinds, height and sort order) to edit.
    void edit(const parking::ParkingFilterStore& filter);
    Q_INVOKABLE void editFilter(QObject* filter);
    // A tap on a kind: a chosen one goes, another joins at the end ([0, 1] -> [1] -> [1, 0]).
    Q_INVOKABLE void toggle(int position);
    // Both kinds in their first order and any height; the sort order stays and nothing is sent.
    Q_INVOKABLE void resetToDefault();
    // Sends the edited copy on tapUpdate; closing the menu and adopting it are the host's.
    Q_INVOKABLE void apply();

Q_SIGNALS:
    void editedFilterChanged();
    void editedChanged();
    // Apply, for a host in QML: the edited copy.
    void applied(QObject* filter);

private:
    std::shared_ptr<parking::ParkingFilterStore> m_edited;
    rx::PassthroughSubject<std::shared_ptr<parking::ParkingFilterStore>> m_tapUpdate;
};

} // namespace parking
