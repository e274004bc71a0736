#pragma once

#include "backend/user_store.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace shell {

// The session store as the shell's views name it; they get it handed down, never create it.
struct UserStoreForeign {
    Q_GADGET
    QML_FOREIGN(backend::UserStore)
    QML_NAMED_ELEMENT(UserStore)
    QML_UNCREATABLE("The session store is the process's own")
};

} // namespace shell
