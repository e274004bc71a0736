#pragma once

#include "map/filter_poi_type.h"
#include "map/map_store.h"
#include "rx/cancellable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace map {

// What the row of filter chips reads and does: the chips' kinds for this edition and launch
// configuration, the active filter of the map's store, a chip's title, icon and width, and the tap.
// It keeps no state of its own; the row makes one and hands it the store.
class FilterPOIViewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* store READ storeObject WRITE setStore NOTIFY storeChanged)
    // Raw values of the chips' kinds, in row order.
    Q_PROPERTY(QStringList filters READ filterNames NOTIFY filtersChanged)
    // Raw value of the store's filterActive.
    Q_PROPERTY(QString filterActive READ filterActive NOTIFY filterActiveChanged)

public:
    explicit FilterPOIViewState(QObject* parent = nullptr);
    ~FilterPOIViewState() override;

    QObject* storeObject() const;
    MapStore* store() const { return m_store; }
    // Follows the store's active filter from now on.
    void setStore(QObject* store);

    // Public transport and cycling (cycling first in the "qorin" edition), then parking while the
    // store's launch configuration turns parking on (never without a store).
    QList<FilterPOIType> filters() const;
    QStringList filterNames() const;
    QString filterActive() const { return m_filterActive; }

    Q_INVOKABLE static QString title(const QString& filter);
    // The icon's address; empty when the kind has none.
    Q_INVOKABLE static QUrl icon(const QString& filter);
    // Three or more chips: a third of the screen, at least 140; fewer: half of the screen less 30.
    Q_INVOKABLE static qreal chipWidth(int totalFilters, qreal screenWidth);
    // The space above the chips: the first window's top safe-area inset, at least 20.
    Q_INVOKABLE static qreal marginTop(qreal topSafeAreaInset);

    // A chip's tap: makes its kind the active filter.
    Q_INVOKABLE void select(const QString& filter);
    // The row's size, insets included, for the map to keep its ornaments clear of.
    Q_INVOKABLE void reportSize(const QSizeF& size);

Q_SIGNALS:
    void storeChanged();
    void filtersChanged();
    void filterActiveChanged();

private:
    QPointer<MapStore> m_store;
    QString m_filterActive;
    rx::Cancellable m_filterSubscription;
    rx::Cancellable m_configurationSubscription;
};

} // namespace map
