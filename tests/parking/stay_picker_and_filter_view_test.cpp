#include "map/parking_filter_store.h"
#include "map/parking_time_store.h"
#include "parking/parking_filter_presenter.h"
#include "parking/parking_search_time_picker_state.h"
#include "parking_view_fixture.h"

using namespace parking_test;

namespace {

const QTimeZone plusEleven(11 * 3600);

QDateTime wed(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 9), QTime(hour, minute), plusEleven);
}

class StayPickerView : public ParkingViewTest {
protected:
    ~StayPickerView() override
    {
        delete harness.root();
        settle();
    }
    bool loadPicker()
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                id: host
                required property ParkingSearchTimePickerState pickerState
                required property QtObject stay
                property int done: 0
                ParkingSearchTimePicker {
                    anchors.fill: parent
                    pickerState: host.pickerState
                    stay: host.stay
                    bottomSafeAreaInset: 34
                    doneAction: () => host.done++
                }
            })",
                       {{"pickerState", QVariant::fromValue<QObject*>(&state)},
                        {"stay", QVariant::fromValue<QObject*>(&stay)}},
                       {390, 844});
    }

    map::ParkingTimeStore stay;
    parking::ParkingSearchTimePickerState state{wed(11, 0), wed(11, 0), wed(12, 0),
                                                map::ParkingDateTimeSelectionType::arriving};
};

TEST_F(StayPickerView, NowAndDoneWriteTheStay)
{
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadPicker());
        EXPECT_TRUE(visible("stay-picker-wheels"));
        harness.saveScreenshot("parking-stay-picker-" + scheme(dark));
        delete harness.root();
        settle();
    }
    setDark(false);
    ASSERT_TRUE(loadPicker());
    EXPECT_EQ(harness.find("stay-picker-hour")->property("currentIndex").toInt(), 11);
    ASSERT_TRUE(clickAt("stay-picker-kind-1", {20, 10}));
    EXPECT_EQ(state.selection(), 1);
    EXPECT_EQ(harness.find("stay-picker-hour")->property("currentIndex").toInt(), 12);
    ASSERT_TRUE(clickAt("stay-picker-now", {5, 5}));
    EXPECT_EQ(state.selection(), 0);
    EXPECT_EQ(state.tmpLeavingDate(), wed(10, 30));
    ASSERT_TRUE(clickAt("stay-picker-done", {5, 5}));
    EXPECT_EQ(stay.startDate(), wed(10, 0));
    EXPECT_EQ(stay.endDate(), wed(10, 30));
    EXPECT_EQ(harness.root()->property("done").toInt(), 1);
}

class FilterMenu : public ParkingViewTest {
protected:
    ~FilterMenu() override
    {
        delete harness.root();
        settle();
    }
    bool loadMenu(bool open)
    {
        return loadQml(R"(
            import QtQuick
            import Lumra.Parking
            Item {
                id: host
                required property ParkingFilterPresenter presenter
                required property QtObject filter
                property bool open
                property int closed: 0
                property var applied: null
                SideMenuView {
                    anchors.fill: parent
                    presenter: host.presenter
                    parkingFilterStore: host.filter
                    isOpen: host.open
                    menuClose: () => { host.closed++; host.open = false }
                    applyAction: f => { host.applied = f; host.open = false }
                }
            })",
                       {{"presenter", QVariant::fromValue<QObject*>(&presenter)},
                        {"filter", QVariant::fromValue<QObject*>(&mapFilter)},
                        {"open", open}},
                       {390, 844});
    }

    map::ParkingFilterStore mapFilter;
    parking::ParkingFilterPresenter presenter;
};

TEST_F(FilterMenu, TheKindsToggleInTheOrderChosen)
{
    presenter.edit(mapFilter);
    presenter.toggle(0);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), QList<int>{1});
    presenter.toggle(0);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{1, 0}));
    EXPECT_TRUE(presenter.isdifferenceWithDefault());
    presenter.toggle(7);
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{1, 0}));
    // The map's own filter is untouched until Apply, and Apply sends the copy.
    EXPECT_EQ(mapFilter.parkingTypeSelect(), (QList<int>{0, 1}));
    std::shared_ptr<map::ParkingFilterStore> sent;
    auto subscription = presenter.tapUpdate().publisher().sink([&](const auto& filter) { sent = filter; });
    presenter.apply();
    EXPECT_EQ(sent, presenter.editedFilter());
    EXPECT_FALSE(*sent == mapFilter);
}

TEST_F(FilterMenu, ApplyIsOffWithoutAKindAndDefaultBringsBothBack)
{
    mapFilter.setHeightValue(2.4);
    mapFilter.setIsSortBy(model::ParkingSortType::distance);
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadMenu(true));
        settle();
        harness.saveScreenshot("parking-filter-menu-" + scheme(dark));
        delete harness.root();
        settle();
    }
    setDark(false);
    ASSERT_TRUE(loadMenu(true));
    EXPECT_EQ(presenter.editedFilter()->heightValue(), 2.4);
    ASSERT_TRUE(clickAt("multi-choice-row-0", {30, 10}));
    ASSERT_TRUE(clickAt("multi-choice-row-1", {30, 10}));
    EXPECT_TRUE(presenter.editedFilter()->parkingTypeSelect().isEmpty());
    EXPECT_FALSE(harness.find("parking-filter-apply")->isEnabled());
    ASSERT_TRUE(clickAt("parking-filter-apply", {30, 10}));
    EXPECT_TRUE(harness.root()->property("applied").isNull());

    ASSERT_TRUE(clickAt("parking-filter-default", {5, 5}));
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{0, 1}));
    EXPECT_EQ(presenter.editedFilter()->heightValue(), 0);
    EXPECT_EQ(presenter.editedFilter()->isSortBy(), model::ParkingSortType::distance);
    ASSERT_TRUE(clickAt("parking-filter-apply", {30, 10}));
    EXPECT_EQ(harness.root()->property("applied").value<QObject*>(), presenter.editedFilter().get());
    EXPECT_EQ(mapFilter.heightValue(), 2.4);
}

TEST_F(FilterMenu, TheBackdropClosesWithoutChangingTheMapsFilter)
{
    ASSERT_TRUE(loadMenu(true));
    ASSERT_TRUE(clickAt("multi-choice-row-0", {30, 10}));
    ASSERT_TRUE(clickAt("parking-filter-backdrop", {380, 400}));
    EXPECT_EQ(harness.root()->property("closed").toInt(), 1);
    EXPECT_EQ(mapFilter.parkingTypeSelect(), (QList<int>{0, 1}));
    // Opening again edits a fresh copy.
    harness.root()->setProperty("open", true);
    settle();
    EXPECT_EQ(presenter.editedFilter()->parkingTypeSelect(), (QList<int>{0, 1}));
}

} // namespace
