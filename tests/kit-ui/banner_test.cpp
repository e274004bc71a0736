#include "kit_view_fixture.h"

#include "kit/localized_string.h"
#include "kit/lumra_image.h"
#include "kit/ui/lumra_banner_store.h"

#include <QQuickItem>
#include <QSignalSpy>

using kit::LocalizedString;
using kit::Banner::BannerType;

namespace {

// A banner store over a network the test switches, with the main loop turned by hand.
class BannerStoreTest : public KitViewTest {
protected:
    std::unique_ptr<kit::LumraBannerStore> makeStore()
    {
        return std::make_unique<kit::LumraBannerStore>(false, std::nullopt, std::nullopt, std::any(),
                                                       kit::LumraBannerStore::Action(), std::nullopt,
                                                       network);
    }

    // The root's use: the banner laid over the content while the store shows it.
    bool loadOverRoot(kit::LumraBannerStore& store)
    {
        // As the app's views are written: components bound to the file that declares them.
        const QByteArray qml =
            "pragma ComponentBehavior: Bound\nimport QtQuick\nimport Lumra.Kit\n"
            "Overlay { id: o; width: 390; height: 300; required property LumraBannerStore store\n"
            "  show: o.store ? o.store.isShowBanner : false\n"
            "  overlayView: Component { Banner { store: o.store } }\n"
            "  property int contentTaps: 0\n"
            "  Rectangle { objectName: 'content'; anchors.fill: parent; color: 'white'\n"
            "    MouseArea { anchors.fill: parent; onClicked: o.contentTaps++ } } }";
        return harness.loadData(qml, {{"store", QVariant::fromValue<QObject*>(&store)}});
    }

    kit::NetworkAvailabilitySubject network;
};

TEST_F(BannerStoreTest, NewStoreHidesWhatWasShownInItsFirstTurnUnlessOffline)
{
    for (const std::optional<bool> available : {std::optional<bool>(), std::optional<bool>(true)}) {
        network.set(available);
        auto store = makeStore();
        EXPECT_FALSE(store->isShowBanner());
        store->showGenericBanner(
            std::any(42), [] {}, std::nullopt);
        EXPECT_TRUE(store->isShowBanner());
        scheduler.runUntilIdle();
        EXPECT_FALSE(store->isShowBanner());
        EXPECT_FALSE(store->retryAction());
        EXPECT_EQ(std::any_cast<int>(store->error()), 42); // kept through the reset
    }
}

TEST_F(BannerStoreTest, OfflineBannerComesAndGoesWithTheNetwork)
{
    network.set(true);
    auto store = makeStore();
    scheduler.runUntilIdle();
    store->showGenericBanner(
        std::any(QString("boom")), [] {}, std::nullopt);
    store->setIsShowBanner(false);

    network.set(false);
    EXPECT_FALSE(store->isShowBanner()); // delivered on the main loop
    scheduler.runOneTurn();
    ASSERT_TRUE(store->isShowBanner());
    const kit::Banner::BannerDataModel offline = store->bannerData();
    EXPECT_EQ(offline.title, LocalizedString::Error::no_network_detected_heading());
    EXPECT_EQ(offline.detail, LocalizedString::Error::no_network_detected_subtittle());
    EXPECT_EQ(offline.type, BannerType::retry);
    EXPECT_EQ(offline.buttonIcon(), kit::LumraImage::BannerError::refresh().url());

    // Tapping runs the empty action; while offline the banner stays.
    store->handleBannerAction();
    EXPECT_TRUE(store->isShowBanner());

    network.set(true);
    scheduler.runOneTurn();
    EXPECT_FALSE(store->isShowBanner());
    EXPECT_EQ(store->title(), std::nullopt);
    EXPECT_EQ(store->message(), std::nullopt);
    EXPECT_FALSE(store->retryAction());
    EXPECT_EQ(store->type(), std::nullopt);
    EXPECT_EQ(std::any_cast<QString>(store->error()), "boom");
}

TEST_F(BannerStoreTest, GenericBannerButtonAndWhenItCloses)
{
    struct Case {
        std::optional<bool> network;
        bool hides;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        network.set(true);
        auto store = makeStore();
        scheduler.runUntilIdle();
        network.set(c.network);
        scheduler.runUntilIdle();

        store->showGenericBanner({}, {}, std::nullopt);
        const kit::Banner::BannerDataModel data = store->bannerData();
        EXPECT_EQ(data.title, LocalizedString::Error::alert_generic_title());
        EXPECT_EQ(data.detail, LocalizedString::Error::alert_generic_message());
        EXPECT_EQ(data.type, BannerType::close); // no action, no type
        store->handleBannerAction();
        EXPECT_EQ(store->isShowBanner(), !c.hides) << (c.network ? int(*c.network) : -1);
    }
}

TEST_F(BannerStoreTest, ExplicitCloseTypeRunsItsActionAndGenericReplacesOffline)
{
    network.set(false);
    auto store = makeStore();
    scheduler.runUntilIdle();
    ASSERT_TRUE(store->isShowBanner());

    int runs = 0;
    store->showGenericBanner(
        {}, [&] { ++runs; }, BannerType::close);
    const kit::Banner::BannerDataModel data = store->bannerData();
    EXPECT_EQ(data.title, LocalizedString::Error::alert_generic_title());
    EXPECT_EQ(data.type, BannerType::close);
    store->handleBannerAction();
    EXPECT_EQ(runs, 1);

    // A reset alone leaves the banner up with the generic texts and the close icon.
    store->resetStore();
    EXPECT_TRUE(store->isShowBanner());
    EXPECT_EQ(store->bannerData().type, BannerType::close);
}

TEST_F(BannerStoreTest, BannerOverRootFollowsTheStore)
{
    network.set(true);
    auto store = makeStore();
    scheduler.runUntilIdle();
    ASSERT_TRUE(loadOverRoot(*store)) << harness.errors().toStdString();
    EXPECT_TRUE(harness.find("content"));
    EXPECT_FALSE(harness.find("banner-strip"));

    int retries = 0;
    store->showGenericBanner(
        {}, [&] { ++retries; }, std::nullopt);
    ASSERT_TRUE(harness.find("banner-strip"));
    EXPECT_EQ(harness.text("banner-title"), LocalizedString::Error::alert_generic_title());
    EXPECT_EQ(harness.text("banner-detail"), LocalizedString::Error::alert_generic_message());
    EXPECT_EQ(colorOf("banner-title"), QColor(Qt::white));
    EXPECT_EQ(colorOf("banner-strip"), themeColor("bannerGray"));
    EXPECT_EQ(harness.size("banner-info-icon"), QSizeF(16, 16));
    // A 16-point icon on a button a finger or pointer finds: at least 24 points each way.
    EXPECT_EQ(harness.size("banner-button-image"), QSizeF(16, 16));
    EXPECT_GE(harness.size("banner-button").width(), 24);
    EXPECT_GE(harness.size("banner-button").height(), 24);
    EXPECT_EQ(harness.property("banner-button-image", "source").toUrl(),
              kit::LumraImage::BannerError::refresh().url());
    // The strip slides in to the top edge; its content sits below the 30-point inset.
    ASSERT_TRUE(waitFor([&] { return harness.property("banner-strip", "y").toReal() == 0; }));
    EXPECT_EQ(harness.find("banner-info-icon")->parentItem()->y(), 30);

    setDark(true);
    EXPECT_EQ(colorOf("banner-strip"), themeColor("bannerGray"));
    setDark(false);

    // A tap on the strip stays with the banner; below it the content takes it.
    ASSERT_TRUE(harness.click("banner-title"));
    EXPECT_EQ(harness.root()->property("contentTaps").toInt(), 0);
    EXPECT_EQ(retries, 0);
    ASSERT_TRUE(harness.click("content"));
    EXPECT_EQ(harness.root()->property("contentTaps").toInt(), 1);

    // The button retries; with the network up it also hides the banner, which resets the store.
    ASSERT_TRUE(harness.click("banner-button"));
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(store->isShowBanner());
    EXPECT_FALSE(store->retryAction());
}

// Offline, the button can change nothing (there is nothing to retry until the network is back): the
// tap is answered by a short shake of the banner's content, which ends where it began. A tap that
// hides the banner does not shake it.
TEST_F(BannerStoreTest, ATapThatLeavesTheBannerUpShakesIt)
{
    network.set(false);
    auto store = makeStore();
    scheduler.runUntilIdle();
    ASSERT_TRUE(store->isShowBanner());
    ASSERT_TRUE(loadOverRoot(*store)) << harness.errors().toStdString();
    ASSERT_TRUE(waitFor([&] { return harness.property("banner-strip", "y").toReal() == 0; }));
    QSignalSpy stayed(store.get(), &kit::LumraBannerStore::stayedUp);
    QQuickItem* content = harness.find("banner-info-icon")->parentItem();
    const qreal x = content->x();

    ASSERT_TRUE(harness.click("banner-button"));
    EXPECT_TRUE(store->isShowBanner());
    EXPECT_EQ(stayed.count(), 1);
    EXPECT_TRUE(harness.property("banner", "shaking").toBool());
    ASSERT_TRUE(waitFor([&] { return !harness.property("banner", "shaking").toBool(); }));
    EXPECT_EQ(content->x(), x);
    EXPECT_EQ(harness.text("banner-title"), LocalizedString::Error::no_network_detected_heading());

    network.set(true);
    scheduler.runUntilIdle();
    store->showGenericBanner(
        {}, [] {}, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return harness.property("banner-strip", "y").toReal() == 0; }));
    ASSERT_TRUE(harness.click("banner-button"));
    EXPECT_FALSE(store->isShowBanner());
    EXPECT_EQ(stayed.count(), 1);
}

TEST_F(BannerStoreTest, BannerShownAgainWhileLeavingComesBackInFull)
{
    network.set(true);
    auto store = makeStore();
    scheduler.runUntilIdle();
    ASSERT_TRUE(loadOverRoot(*store)) << harness.errors().toStdString();
    store->showGenericBanner({}, {}, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return harness.property("banner-strip", "y").toReal() == 0; }));

    // Hidden and shown again in one turn: the new banner ends in view, showing the new button.
    store->setIsShowBanner(false);
    store->showGenericBanner(
        {}, [] {}, std::nullopt);
    const QUrl refresh = kit::LumraImage::BannerError::refresh().url();
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* strip = harness.find("banner-strip");
        return strip && strip->y() == 0 && strip->opacity() == 1 &&
               harness.property("banner-button-image", "source").toUrl() == refresh;
    }));

    store->setIsShowBanner(false);
    EXPECT_TRUE(waitFor([&] { return !harness.find("banner-strip"); }));
}

} // namespace
