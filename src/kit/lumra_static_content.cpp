/*
 * Reads configuration texts from the information list and remembers them in one process-wide hash,
 * so repeated calls skip the list. The named getters pass a fixed key to cachedValue(), which
 * fills a gap in the hash through getValue(); calling getValue() directly bypasses the hash. The
 * edition checks parse the remembered "APP_FLAVOUR" text again on each call, so clearing the hash
 * affects them too.
 */
#include "kit/lumra_static_content.h"

#include "platform/info_list.h"

#include <QHash>
#include <QMutex>

namespace kit {

namespace {

struct Cache {
    // Guards values: hold it for each lookup, insert or clear.
    QMutex mutex;
    QHash<QString, QString> values;
};

Cache& cache()
{
    // Built on first use, which C++ makes thread-safe, so it is ready even for a caller that runs
    // during static initialisation.
    static Cache c;
    return c;
}

QString cachedValue(const QString& key)
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    auto it = c.values.constFind(key);
    // A miss is filled with the lock still held, so two threads cannot both read the same key;
    // getValue() must therefore not take this mutex. An empty result is stored as well and is not
    // looked up again.
    if (it == c.values.cend())
        it = c.values.insert(key, LumraStaticContent::getValue(key));
    // The text is copied before the lock is released, so a later insert or clear cannot disturb
    // the caller's result.
    return *it;
}

} // namespace

QString LumraStaticContent::getValue(const QString& key)
{
    const QVariant value = platform::InfoList::value(key);
    // Without the type check, toString() would turn a number such as 5 into "5".
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString LumraStaticContent::termsUrlString()
{
    return cachedValue(QStringLiteral("TERMS_URL"));
}
QString LumraStaticContent::privacyUrlString()
{
    return cachedValue(QStringLiteral("PRIVACY_URL"));
}
QString LumraStaticContent::faqUrlString()
{
    return cachedValue(QStringLiteral("FAQ_URL"));
}
QString LumraStaticContent::supportEmail()
{
    return cachedValue(QStringLiteral("SUPPORT_EMAIL"));
}
QString LumraStaticContent::fuelUrlString()
{
    return cachedValue(QStringLiteral("FUEL_URL"));
}
QString LumraStaticContent::offersUrlString()
{
    return cachedValue(QStringLiteral("OFFERS_URL"));
}
QString LumraStaticContent::mykiUrlString()
{
    // The key does not follow the method's name, so renaming one must not change the other.
    return cachedValue(QStringLiteral("FARE_PROVIDER_URL"));
}
QString LumraStaticContent::appStoreUrlString()
{
    return cachedValue(QStringLiteral("APP_STORE_URL"));
}
QString LumraStaticContent::appFlavourString()
{
    return cachedValue(QStringLiteral("APP_FLAVOUR"));
}
QString LumraStaticContent::intercomTermAndCondition()
{
    return cachedValue(QStringLiteral("VODARIR_TERM_AND_CONDITIONS"));
}
QString LumraStaticContent::intercomPrivacyPolicy()
{
    return cachedValue(QStringLiteral("VODARIR_PRIVACY_POLICY"));
}

std::optional<LumraStaticContent::APP_FLAVOUR> LumraStaticContent::flavourFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("vesk"))
        return APP_FLAVOUR::vesk;
    if (raw == QLatin1String("lumra"))
        return APP_FLAVOUR::lumra;
    if (raw == QLatin1String("qorin"))
        return APP_FLAVOUR::qorin;
    return std::nullopt;
}

std::optional<LumraStaticContent::APP_FLAVOUR> LumraStaticContent::appFlavour()
{
    return flavourFromRawValue(appFlavourString());
}

bool LumraStaticContent::isLumraFlavour()
{
    // An unrecognised edition is an empty optional, which equals no enumerator, so all three
    // checks then return false.
    return appFlavour() == APP_FLAVOUR::lumra;
}
bool LumraStaticContent::isVESKAFlavour()
{
    return appFlavour() == APP_FLAVOUR::vesk;
}
bool LumraStaticContent::isQorinFlavour()
{
    return appFlavour() == APP_FLAVOUR::qorin;
}

void LumraStaticContent::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.values.clear();
}

} // namespace kit
