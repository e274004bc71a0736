/*
 * Turns a list of places into one directions address and passes it to the URL opener. openMaps()
 * leaves the building to the static address(), so the text can be had without opening anything.
 */
#include "kit/ui/system_maps_app.h"

#include "kit/ui/standard_double_text.h"
#include "platform/url_opener.h"

namespace kit {

namespace {

class UrlSystemMapsApp final : public SystemMapsApp {
public:
    explicit UrlSystemMapsApp(platform::UrlOpener& opener)
        : m_opener(opener)
    {
    }

    void openMaps(const QList<MapItem>& items, DirectionsMode launchMode) override
    {
        const QUrl url = address(items, launchMode);
        // An empty list gives an empty QUrl, which is not valid, so nothing opens.
        if (url.isValid())
            m_opener.openUrl(url);
    }

private:
    platform::UrlOpener& m_opener;
};

QString point(const MapItem& item)
{
    // Latitude comes first: 10.5 and 145 give "10.5,145.0".
    return standardDoubleText(item.latitude) + QLatin1Char(',') + standardDoubleText(item.longitude);
}

} // namespace

std::unique_ptr<SystemMapsApp> SystemMapsApp::viaUrlOpener(platform::UrlOpener& opener)
{
    return std::make_unique<UrlSystemMapsApp>(opener);
}

QUrl SystemMapsApp::address(const QList<MapItem>& items, DirectionsMode launchMode)
{
    if (items.isEmpty())
        return {};
    // A single place is both first and last, so it becomes start and destination alike.
    const QString text = QLatin1String("maps:?saddr=") + point(items.first()) + QLatin1String("&daddr=") +
                         point(items.last()) + QLatin1String("&dirflg=") +
                         (launchMode == DirectionsMode::driving ? QLatin1Char('d') : QLatin1Char('w'));
    return QUrl(text, QUrl::StrictMode);
}

} // namespace kit
