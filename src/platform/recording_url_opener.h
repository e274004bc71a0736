#pragma once

#include "platform/url_opener.h"

#include <QList>
#include <QSet>
#include <QString>

namespace platform {

// For tests: answers canOpenUrl from a set of schemes and records every open request.
class RecordingUrlOpener : public UrlOpener {
public:
    explicit RecordingUrlOpener(QSet<QString> openableSchemes = {"http", "https", "mailto", "tel"});

    bool canOpenUrl(const QUrl& url) const override;
    // Records the address; the completion learns canOpenUrl's answer.
    void openUrl(const QUrl& url, Completion completion = {}) override;

    QList<QUrl> openedUrls() const { return m_opened; }
    void setOpenableSchemes(QSet<QString> schemes) { m_schemes = std::move(schemes); }

private:
    QSet<QString> m_schemes;
    QList<QUrl> m_opened;
};

} // namespace platform
