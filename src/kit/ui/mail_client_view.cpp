#include "kit/ui/mail_client_view.h"

#include "kit/ui/device_facilities.h"
#include "kit/ui/mail_client_content_provider.h"
#include "platform/url_opener.h"
#include "rx/scheduler.h"

namespace kit {

MailClientView::MailClientView(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MailClientView::setProvider(QObject* provider)
{
    if (m_provider == provider)
        return;
    m_provider = provider;
    Q_EMIT providerChanged();
}

void MailClientView::setFacilities(DeviceFacilities* facilities)
{
    if (m_facilities == facilities)
        return;
    m_facilities = facilities;
    Q_EMIT facilitiesChanged();
}

bool MailClientView::canSendMail(const platform::UrlOpener& opener)
{
    return opener.canOpenUrl(QUrl(QStringLiteral("mailto:")));
}

void MailClientView::componentComplete()
{
    QQuickItem::componentComplete();
    compose();
}

void MailClientView::compose()
{
    // Made once per presentation; a request that changes while the composer is up is not shown.
    if (m_composed)
        return;
    m_composed = true;
    auto* provider = qobject_cast<MailClientContentProvider*>(m_provider.data());
    const auto content = provider ? provider->mailClientContent() : std::nullopt;
    const QUrl address = content ? content->mailtoUrl() : QUrl(QStringLiteral("mailto:"));

    QPointer<QObject> owner = m_provider;
    handedFacilities(m_facilities, "kit::MailClientView").urlOpener().openUrl(address, [owner](bool) {
        // Sent, saved, cancelled or failed: the request is over. Cleared on a later turn, since clearing
        // closes the sheet this view is in.
        rx::Scheduler::main().post([owner] {
            if (auto* p = qobject_cast<MailClientContentProvider*>(owner.data()))
                p->setMailClientContent(std::nullopt);
        });
    });
}

} // namespace kit
