/*
 * Builds alert values and sends them on the alert stream; showing them is left to the receiver.
 * appUpdateAlert is a layer over genericErrorAlert: it supplies the texts and up to two handlers,
 * and the handlers present decide which buttons the alert gets.
 */
#include "kit/ui/lumra_alert.h"

#include "kit/localized_string.h"
#include "kit/lumra_static_content.h"
#include "model/localized_text.h"
#include "platform/url_opener.h"

#include <utility>

namespace kit {

std::optional<LumraAlert::LumraAlertId> LumraAlert::alertId(int rawValue)
{
    // With settings as the highest value, 0 to 6 pass, while -1 and 7 give nullopt. An id added
    // after settings has to become the new bound here.
    if (rawValue < 0 || rawValue > static_cast<int>(LumraAlertId::settings))
        return std::nullopt;
    return static_cast<LumraAlertId>(rawValue);
}

QString LumraAlert::genericErrorMessage()
{
    static const QString message = LocalizedString::Error::generic_message();
    return message;
}

void LumraAlert::genericErrorAlert(LumraAlertId id, const std::any& /*error*/,
                                   const std::optional<QString>& title, const std::optional<QString>& message,
                                   const std::optional<QString>& retryActionTitle, Action retryAction,
                                   const std::optional<QString>& cancelActionTitle, Action cancelAction)
{
    Alert alert;
    alert.id = id;
    alert.title = title.value_or(LocalizedString::Error::alert_generic_title());
    alert.message = message.value_or(LocalizedString::Error::alert_generic_message());
    alert.preferredStyle = AlertStyle::alert;
    // An empty function means no button, so a title given without its action is dropped.
    if (retryAction) {
        alert.primaryAction = Alert::AlertAction{
            retryActionTitle.value_or(model::LocalizedText::capitalized(LocalizedString::Shared::retry())),
            ActionStyle::defaultStyle, std::move(retryAction)};
    }
    if (cancelAction) {
        alert.cancelAction = Alert::AlertAction{
            cancelActionTitle.value_or(model::LocalizedText::capitalized(LocalizedString::Shared::close())),
            ActionStyle::cancel, std::move(cancelAction)};
    }
    m_presentAlert.send(std::move(alert));
}

void LumraAlert::appUpdateAlert(LumraAlertId id, Action afterUpdateAction, bool shouldForceUpdate)
{
    // Can run after this call has returned, so it owns the after-update action and refers to the
    // opener directly.
    Action openStore = [&opener = m_urlOpener, afterUpdateAction = std::move(afterUpdateAction)] {
        // An empty or malformed address has nothing to open; the after-update action runs all the same.
        const QUrl url(LumraStaticContent::appStoreUrlString(), QUrl::StrictMode);
        // Text without a scheme, such as "store/app", is still a valid relative URL, hence the
        // second test.
        if (url.isValid() && !url.scheme().isEmpty())
            opener.openUrl(url);
        if (afterUpdateAction)
            afterUpdateAction();
    };
    Action close;
    // The handler does nothing but must not be empty, because its presence makes genericErrorAlert
    // add the close button. When forced, it stays empty and the button is absent.
    if (!shouldForceUpdate)
        close = [] {};
    genericErrorAlert(id, {}, LocalizedString::UpdateAlert::title(), LocalizedString::UpdateAlert::message(),
                      LocalizedString::UpdateAlert::action(), std::move(openStore), std::nullopt,
                      std::move(close));
}

} // namespace kit
