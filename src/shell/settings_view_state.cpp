/*
 * Keeps the sheet and its two contents in step through three subscriptions made in the
 * constructor. Setting a page or a mail raises its sheet, and an empty sheet clears both contents.
 * The writes these make in turn settle because each pipeline drops repeated values.
 */
#include "shell/settings_view_state.h"

#include <QPointer>

namespace shell {

SettingsViewState::SettingsViewState(QObject* parent)
    : QObject(parent)
{
    const QPointer<SettingsViewState> weak(this);

    sheetPublisher()
        .removeDuplicates()
        .sink([weak](const OptionalSheet& sheet) {
            if (!weak || sheet)
                return;
            weak->setWebViewItem(std::nullopt);
            weak->setMailContent(std::nullopt);
        })
        .storeIn(m_cancellables);

    webViewItemPublisher()
        .removeDuplicates([](const OptionalItem& a, const OptionalItem& b) {
            // Two empty values are equal and an empty one never equals a page, so both exist when
            // the URLs are compared.
            if (!a || !b)
                return a.has_value() == b.has_value();
            return a->url.toString() == b->url.toString();
        })
        .sink([weak](const OptionalItem& item) {
            if (!weak)
                return;
            // Clearing lowers only its own sheet: if a mail has since replaced the page, dropping
            // the page leaves the mail sheet up.
            if (item)
                weak->setSheet(SettingsSheet::webView);
            else if (weak->sheet() == SettingsSheet::webView)
                weak->setSheet(std::nullopt);
        })
        .storeIn(m_cancellables);

    mailContentPublisher()
        .removeDuplicates([](const OptionalMail& a, const OptionalMail& b) {
            if (!a || !b)
                return a.has_value() == b.has_value();
            return a->id() == b->id();
        })
        .sink([weak](const OptionalMail& mail) {
            if (!weak)
                return;
            if (mail)
                weak->setSheet(SettingsSheet::deactivateAccount);
            else if (weak->sheet() == SettingsSheet::deactivateAccount)
                weak->setSheet(std::nullopt);
        })
        .storeIn(m_cancellables);
}

SettingsViewState::~SettingsViewState()
{
    m_cancellables.cancelAll();
}

} // namespace shell
