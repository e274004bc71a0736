/*
 * Checks the values compiled into the program against each other and against the settings the
 * build was given. The information list must agree with BuildConfig on edition, version and build
 * number, and its addresses must be usable. The API base and the web pages each have two accepted
 * forms, chosen by whether their setting is empty, so one build exercises one form of each.
 */
#include "platform/build_config.h"
#include "platform/environment_secrets.h"
#include "platform/info_list.h"

#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <string>

// Reads the information list compiled into the library, so it also proves the resource is linked.
TEST(BuildInfo, InformationListCarriesTheBuiltEditionAndVersion)
{
    EXPECT_EQ(platform::InfoList::value("APP_FLAVOUR").toString(), QString(BuildConfig::edition));
    EXPECT_EQ(platform::InfoList::value("CFBundleShortVersionString").toString(),
              QString(BuildConfig::version));
    EXPECT_EQ(platform::InfoList::value("CFBundleVersion").toString(), QString(BuildConfig::buildNumber));
    // Only the type is checked, so an empty string passes but a missing value does not.
    EXPECT_TRUE(platform::InfoList::value("GitBranchNumber").typeId() == QMetaType::QString);

    // A build run against a loopback server finds the web pages there.
    QString pagesBase(LUMRA_PAGES_BASE_SETTING);
    // The page paths begin with a slash, so one left on the base would give "//faq" in the
    // expected address.
    while (pagesBase.endsWith(u'/'))
        pagesBase.chop(1);
    const std::map<std::string, QString> pages{
        {"TERMS_URL", "/legal/terms"}, {"PRIVACY_URL", "/legal/privacy"}, {"FAQ_URL", "/faq"}};
    for (const char* key : {"TERMS_URL", "PRIVACY_URL", "FAQ_URL", "FUEL_URL", "OFFERS_URL",
                            "FARE_PROVIDER_URL", "APP_STORE_URL"}) {
        const QString address = platform::InfoList::value(key).toString();
        const QUrl url(address, QUrl::StrictMode);
        // Only these three pages follow the base setting, and they skip the https check below
        // because that base may use another scheme. The remaining addresses must be https in
        // either kind of build.
        if (!pagesBase.isEmpty() && pages.count(key)) {
            EXPECT_EQ(address.toStdString(), (pagesBase + pages.at(key)).toStdString());
            continue;
        }
        EXPECT_TRUE(url.isValid() && url.scheme() == "https" && !url.host().isEmpty()) << key;
    }
    EXPECT_TRUE(platform::InfoList::value("SUPPORT_EMAIL").toString().contains('@'));
    for (const char* key :
         {"VODARIR_TERM_AND_CONDITIONS", "VODARIR_PRIVACY_POLICY", "FIREBASE_PLIST_FILENAME"})
        EXPECT_FALSE(platform::InfoList::value(key).toString().isEmpty()) << key;
}

TEST(BuildInfo, ApiBaseIsTheHostsHttpsAddressUnlessSetWhole)
{
    // What the build was given: a whole base address (development builds), or none.
    const QString setWhole(LUMRA_API_BASE_SETTING);
    const QString base(BuildConfig::apiBase);
    if (setWhole.isEmpty()) {
        EXPECT_FALSE(QString(BuildConfig::apiHost).isEmpty());
        EXPECT_EQ(base.toStdString(), "https://" + QString(BuildConfig::apiHost).toStdString() + "/api");
    } else {
        EXPECT_EQ(base.toStdString(), setWhole.toStdString());
    }
    EXPECT_TRUE(QUrl(base, QUrl::StrictMode).isValid()) << base.toStdString();
}

TEST(BuildInfo, ClientCredentialsHaveTheirForm)
{
    // Identifiers take lower-case hex digits only, secrets letters of both cases and digits. The
    // checks yield true or false, so a failure prints the expression and not the credential.
    const QRegularExpression id("^[0-9a-f]{32}$");
    const QRegularExpression secret("^[0-9A-Za-z]{32}$");
    EXPECT_TRUE(id.match(QString(EnvironmentSecrets::LumraClientId_Mobility)).hasMatch());
    EXPECT_TRUE(id.match(QString(EnvironmentSecrets::LumraClientId_Security)).hasMatch());
    EXPECT_TRUE(secret.match(QString(EnvironmentSecrets::LumraClientSecret_Mobility)).hasMatch());
    EXPECT_TRUE(secret.match(QString(EnvironmentSecrets::LumraClientSecret_Security)).hasMatch());
    EXPECT_EQ(EnvironmentSecrets::FirebaseApiKey.size(), 39);
}
