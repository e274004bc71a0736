#pragma once

#include "kit/ui/mail_client_content.h"

#include <QtPlugin>

#include <optional>

namespace kit {

// Holds the mail being composed. While it holds one, its owner shows the composer (MailClientView);
// the composer clears it when it is done, and the owner then closes the composer's sheet.
class MailClientContentProvider {
public:
    virtual ~MailClientContentProvider() = default;

    virtual std::optional<MailClientContent> mailClientContent() const = 0;
    virtual void setMailClientContent(const std::optional<MailClientContent>& content) = 0;
};

} // namespace kit

// A QObject store that provides mail lists the interface (Q_INTERFACES), so a view can reach it.
Q_DECLARE_INTERFACE(kit::MailClientContentProvider, "lumra.kit.MailClientContentProvider")
