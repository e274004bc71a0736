#pragma once

#include "rx/cancellable.h"
#include "shell/sign_in_actions.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserStore;
}

namespace shell {

// While it lives, turns every error of the session store into the sign-in failure alert. The sign-in
// flow's container holds one while it is on screen; it is the store's only such listener. The alert
// goes out through the flow's actions, which must be set by the time an error comes.
class SignInErrorAlertRelay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(backend::UserStore* userStore READ userStore WRITE setUserStore NOTIFY userStoreChanged)
    Q_PROPERTY(shell::SignInActions* actions READ actions WRITE setActions NOTIFY actionsChanged)

public:
    explicit SignInErrorAlertRelay(QObject* parent = nullptr);
    ~SignInErrorAlertRelay() override;

    backend::UserStore* userStore() const { return m_userStore; }
    void setUserStore(backend::UserStore* userStore);
    SignInActions* actions() const { return m_actions; }
    void setActions(SignInActions* actions);

Q_SIGNALS:
    void userStoreChanged();
    void actionsChanged();

private:
    void presentSignInFailedAlert() const;

    QPointer<backend::UserStore> m_userStore;
    QPointer<SignInActions> m_actions;
    rx::Cancellable m_subscription;
};

} // namespace shell
