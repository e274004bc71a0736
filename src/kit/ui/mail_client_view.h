#pragma once

#include "kit/ui/device_facilities.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace platform {
class UrlOpener;
}

namespace kit {

class MailClientContentProvider;

// The mail composer. This system's composer is the user's own mail app: when the view is put on
// screen it hands the provider's mail over as a "mailto:" address, and on the next turn of the main
// loop it clears the provider's mail, whatever became of the hand-off; the provider then closes the
// sheet. Who sets a mail asks canSendMail() first.
class MailClientView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A QObject that implements MailClientContentProvider.
    Q_PROPERTY(QObject* provider READ provider WRITE setProvider NOTIFY providerChanged)
    // Where the mail is handed over.
    Q_PROPERTY(kit::DeviceFacilities* facilities READ facilities WRITE setFacilities NOTIFY facilitiesChanged
                   REQUIRED)

public:
    explicit MailClientView(QQuickItem* parent = nullptr);

    QObject* provider() const { return m_provider; }
    void setProvider(QObject* provider);
    DeviceFacilities* facilities() const { return m_facilities; }
    void setFacilities(DeviceFacilities* facilities);

    // Whether this system has an app that takes mail addresses.
    static bool canSendMail(const platform::UrlOpener& opener);

Q_SIGNALS:
    void providerChanged();
    void facilitiesChanged();

protected:
    void componentComplete() override;

private:
    void compose();

    QPointer<QObject> m_provider;
    QPointer<DeviceFacilities> m_facilities;
    bool m_composed = false;
};

} // namespace kit
