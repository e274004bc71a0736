/*
 * Judges an address by its scheme alone and opens nothing.
 */
#include "platform/recording_url_opener.h"

#include <utility>

namespace platform {

RecordingUrlOpener::RecordingUrlOpener(QSet<QString> openableSchemes)
    : m_schemes(std::move(openableSchemes))
{
}

bool RecordingUrlOpener::canOpenUrl(const QUrl& url) const
{
    // The scheme is lowered but the set is not, so its entries must be lower case: "HTTP" would
    // never match.
    return url.isValid() && m_schemes.contains(url.scheme().toLower());
}

void RecordingUrlOpener::openUrl(const QUrl& url, Completion completion)
{
    // Recorded before the answer and whatever it is, so refused addresses are listed too.
    m_opened.append(url);
    if (completion)
        completion(canOpenUrl(url));
}

} // namespace platform
