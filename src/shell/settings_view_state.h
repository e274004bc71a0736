#pragma once

#include "kit/ui/mail_client_content.h"
#include "kit/ui/mail_client_content_provider.h"
#include "model/web_view_item.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace shell {

// The sheets of the settings panel and the dashboard: a web page or the account-deactivation mail.
enum class SettingsSheet { webView, deactivateAccount };

// Which sheet is up, the page and the mail, kept consistent: a caller sets only the page or the mail,
// the presenter binds its sheet to one value, and closing the sheet clears both.
class SettingsViewState : public QObject, public rx::ObservableObject, public kit::MailClientContentProvider {
    Q_OBJECT
    Q_INTERFACES(kit::MailClientContentProvider)
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the settings state")

public:
    using OptionalSheet = std::optional<SettingsSheet>;
    using OptionalItem = std::optional<model::WebViewItem>;
    using OptionalMail = std::optional<kit::MailClientContent>;

    RX_PUBLISHED(OptionalSheet, sheet, setSheet)
    RX_PUBLISHED(OptionalItem, webViewItem, setWebViewItem)
    RX_PUBLISHED(OptionalMail, mailContent, setMailContent)

public:
    explicit SettingsViewState(QObject* parent = nullptr);
    ~SettingsViewState() override;

    // kit::MailClientContentProvider
    std::optional<kit::MailClientContent> mailClientContent() const override { return mailContent(); }
    void setMailClientContent(const std::optional<kit::MailClientContent>& content) override
    {
        setMailContent(content);
    }

private:
    rx::CancellableSet m_cancellables;
};

} // namespace shell
