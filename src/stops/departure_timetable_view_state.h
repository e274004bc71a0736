#pragma once

#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/modal_presenter.h"
#include "rx/cancellable.h"
#include "stops/departure_timetable_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace stops {

// What the timetable view draws of its run and does for it: the rows, the scroll to the store's
// current stop 0.3 s after the list first shows (the index read when the scroll runs), and the
// error banner of a failed load, whose close button asks to dismiss the modal on screen and hides
// the banner.
class DepartureTimetableViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(stops::DepartureTimetableStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore WRITE setAlertStore NOTIFY alertStoreChanged)
    // Where the banner's close button asks for the dismissal; needed once a load fails.
    Q_PROPERTY(kit::ModalPresenter* modals READ modals WRITE setModals NOTIFY modalsChanged)
    // Each row: title, time, isFirst, isLast, fillCircle, isInPast, isPreviousInPast, identifier.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    static constexpr std::chrono::milliseconds scrollDelay{300};

    explicit DepartureTimetableViewState(QObject* parent = nullptr);
    ~DepartureTimetableViewState() override;

    DepartureTimetableStore* store() const { return m_store; }
    void setStore(DepartureTimetableStore* store);
    kit::LumraBannerStore* alertStore() const { return m_alertStore; }
    void setAlertStore(kit::LumraBannerStore* alertStore);
    kit::ModalPresenter* modals() const { return m_modals; }
    void setModals(kit::ModalPresenter* modals);

    QVariantList rows() const;

    // The list came on screen: the scroll runs 0.3 s later, once per call.
    Q_INVOKABLE void listShown();
    Q_INVOKABLE void reportShown() const;

Q_SIGNALS:
    void storeChanged();
    void alertStoreChanged();
    void modalsChanged();
    void rowsChanged();
    // Scroll the row at this index to the top.
    void scrollToRow(int index);

private:
    void showError(const backend::BackendError& error);

    QPointer<DepartureTimetableStore> m_store;
    QPointer<kit::LumraBannerStore> m_alertStore;
    QPointer<kit::ModalPresenter> m_modals;
    QMetaObject::Connection m_stopsConnection;
    rx::Cancellable m_errorSubscription;
    rx::Cancellable m_scroll;
};

} // namespace stops
