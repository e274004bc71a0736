/*
 * Presents shared departure rows to views and passes on their countdown changes. setRows stores
 * the rows and calls follow, which takes a snapshot of each countdown in m_shown and connects the
 * row's signals to countdownChanged. That method compares the row with its snapshot, updates the
 * snapshot and announces the roles that differ. Since data() answers the countdown roles from the
 * snapshot, m_rows and m_shown must match in length and order whenever a view can read.
 */
#include "stops/scheduled_departure_list_model.h"

#include <algorithm>

namespace stops {

ScheduledDepartureListModel::ScheduledDepartureListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_followed(std::make_unique<QObject>())
{
}

// m_followed is the last member and so is destroyed first, which cuts the signals of rows that
// others still hold before the lists go.
ScheduledDepartureListModel::~ScheduledDepartureListModel() = default;

ScheduledDepartureListModel::Shown ScheduledDepartureListModel::shownOf(const ScheduledDepartureListItem& row)
{
    return {row.departingInTimeTitle(), row.departingInTimeSubtitle(), row.hasDeparted(), row.departingNow(),
            row.departingLater()};
}

void ScheduledDepartureListModel::setRows(const Rows& rows)
{
    // Compares lengths as well as ids, position by position, so a reordered list counts as a
    // different one.
    const bool sameDepartures =
        std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                   [](const Row& a, const Row& b) { return a->departureId() == b->departureId(); });
    if (sameDepartures) {
        m_rows = rows;
        // The row objects may be new even though their ids are not, so signals and snapshots have
        // to be taken again.
        follow();
        // Two empty lists also count as the same and have no first or last index to announce.
        // Without a role list the signal covers all roles.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    const auto oldCount = m_rows.size();
    // The rows and their snapshots must change between begin and end, because views may read again
    // as soon as the reset ends.
    beginResetModel();
    m_rows = rows;
    follow();
    endResetModel();
    if (m_rows.size() != oldCount)
        Q_EMIT countChanged();
}

void ScheduledDepartureListModel::follow()
{
    // Destroying the old receiver ends its connections. Their handlers carry positions in the
    // former list and would otherwise update the wrong row.
    m_followed = std::make_unique<QObject>();
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const auto* row = m_rows[i].get();
        m_shown.append(shownOf(*row));
        // The captured position holds only as long as m_rows is unchanged, so any change to the
        // list must be followed by follow().
        const auto changed = [this, i] { countdownChanged(i); };
        connect(row, &ScheduledDepartureListItem::departingInTimeTitleChanged, m_followed.get(), changed);
        connect(row, &ScheduledDepartureListItem::departingInTimeSubtitleChanged, m_followed.get(), changed);
        connect(row, &ScheduledDepartureListItem::hasDepartedChanged, m_followed.get(), changed);
        connect(row, &ScheduledDepartureListItem::departingNowChanged, m_followed.get(), changed);
        connect(row, &ScheduledDepartureListItem::departingLaterChanged, m_followed.get(), changed);
    }
}

void ScheduledDepartureListModel::countdownChanged(int row)
{
    // A step writes every field; only those that differ from what the views hold go out.
    const Shown now = shownOf(*m_rows[row]);
    Shown& shown = m_shown[row];
    QList<int> roles;
    if (now.title != shown.title)
        roles.append(DepartingInTimeTitleRole);
    if (now.subtitle != shown.subtitle)
        roles.append(DepartingInTimeSubtitleRole);
    if (now.hasDeparted != shown.hasDeparted)
        roles.append(HasDepartedRole);
    if (now.departingNow != shown.departingNow)
        roles.append(DepartingNowRole);
    if (now.departingLater != shown.departingLater)
        roles.append(DepartingLaterRole);
    if (roles.isEmpty())
        return;
    // Must come before the signal: views call data() while handling it and would otherwise read
    // the old texts.
    shown = now;
    Q_EMIT dataChanged(index(row), index(row), roles);
}

int ScheduledDepartureListModel::indexOf(const QString& departureId) const
{
    // A linear search that returns the first match if an id occurs twice.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [&](const Row& row) { return row->departureId() == departureId; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

int ScheduledDepartureListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ScheduledDepartureListModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, out-of-range and nested indexes before they are used to reach into both
    // lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    const Shown& shown = m_shown[index.row()];
    switch (role) {
    case ScheduledDepartureRole:
        // Hands out a plain pointer without a share in the row; the shared pointers in m_rows keep
        // it alive while it is listed.
        return QVariant::fromValue(row.get());
    case DepartureIdRole:
        return row->departureId();
    case DepartingInTimeTitleRole:
        return shown.title;
    case DepartingInTimeSubtitleRole:
        return shown.subtitle;
    case HasDepartedRole:
        return shown.hasDeparted;
    case DepartingNowRole:
        return shown.departingNow;
    case DepartingLaterRole:
        return shown.departingLater;
    default:
        return {};
    }
}

QHash<int, QByteArray> ScheduledDepartureListModel::roleNames() const
{
    return {
        {ScheduledDepartureRole, "scheduledDeparture"},
        {DepartureIdRole, "departureId"},
        {DepartingInTimeTitleRole, "departingInTimeTitle"},
        {DepartingInTimeSubtitleRole, "departingInTimeSubtitle"},
        {HasDepartedRole, "hasDeparted"},
        {DepartingNowRole, "departingNow"},
        {DepartingLaterRole, "departingLater"},
    };
}

} // namespace stops
