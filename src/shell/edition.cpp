/*
 * Answers QML's questions about the build's edition from the kit's static content, holding no
 * state of its own. The display name is chosen by the flavour flags but the launch screen by the
 * flavour string, so a new edition needs a branch in both places.
 */
#include "shell/edition.h"

#include "kit/lumra_static_content.h"

namespace shell {

Edition::Edition(QObject* parent)
    : QObject(parent)
{
}

bool Edition::isLumra()
{
    return kit::LumraStaticContent::isLumraFlavour();
}

bool Edition::isQorin()
{
    return kit::LumraStaticContent::isQorinFlavour();
}

bool Edition::isVesk()
{
    return kit::LumraStaticContent::isVESKAFlavour();
}

QString Edition::appFlavour()
{
    return kit::LumraStaticContent::appFlavourString();
}

QString Edition::displayName()
{
    // As the editions' wordmarks spell them.
    if (isQorin())
        return QStringLiteral("Qorin");
    if (isVesk())
        return QStringLiteral("Veska");
    return QStringLiteral("Lumra");
}

QString Edition::launchScreenName()
{
    // The match is exact and case-sensitive: "vesk" gives LaunchScreen_VESKA, while "Vesk" would
    // fall through to plain LaunchScreen.
    const QString flavour = appFlavour();
    if (flavour == QLatin1String("vesk"))
        return QStringLiteral("LaunchScreen_VESKA");
    if (flavour == QLatin1String("qorin"))
        return QStringLiteral("LaunchScreen_Qorin");
    return QStringLiteral("LaunchScreen");
}

QString Edition::termsUrl()
{
    return kit::LumraStaticContent::termsUrlString();
}

QString Edition::privacyUrl()
{
    return kit::LumraStaticContent::privacyUrlString();
}

QString Edition::termsArticle()
{
    return kit::LumraStaticContent::intercomTermAndCondition();
}

QString Edition::privacyArticle()
{
    return kit::LumraStaticContent::intercomPrivacyPolicy();
}

} // namespace shell
