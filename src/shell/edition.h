#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace shell {

// What the build's edition is and what it brings: its flags and name, its launch screen, and the
// addresses and help-article ids of its legal pages. QML reaches it as the singleton Edition.
class Edition : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLumra READ isLumra CONSTANT)
    Q_PROPERTY(bool isQorin READ isQorin CONSTANT)
    Q_PROPERTY(bool isVesk READ isVesk CONSTANT)
    Q_PROPERTY(QString appFlavour READ appFlavour CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString launchScreenName READ launchScreenName CONSTANT)
    Q_PROPERTY(QString termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QString privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QString termsArticle READ termsArticle CONSTANT)
    Q_PROPERTY(QString privacyArticle READ privacyArticle CONSTANT)

public:
    // Holds nothing: each engine makes its own.
    explicit Edition(QObject* parent = nullptr);

    static bool isLumra();
    static bool isQorin();
    static bool isVesk();
    static QString appFlavour();
    // The name the user knows the app by: "Qorin", "Veska", else "Lumra".
    static QString displayName();
    // The edition's launch screen: "LaunchScreen_VESKA", "LaunchScreen_Qorin", else "LaunchScreen".
    static QString launchScreenName();
    static QString termsUrl();
    static QString privacyUrl();
    static QString termsArticle();
    static QString privacyArticle();
};

} // namespace shell
