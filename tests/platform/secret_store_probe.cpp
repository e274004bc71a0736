// Opens the app's secret store as a desktop start does (the session's secret service, else the file)
// and sets or prints one secret, for the tests that run it under a session bus of their own.
// Usage: secret_store_probe FILE get KEY | secret_store_probe FILE set KEY VALUE

#include "platform/keychain_secret_store.h"
#include "platform/secret_store.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace std::chrono_literals;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool get = args.size() == 3 && args.at(1) == QLatin1String("get");
    const bool set = args.size() == 4 && args.at(1) == QLatin1String("set");
    if (!get && !set) {
        std::fprintf(stderr, "usage: secret_store_probe FILE get KEY | FILE set KEY VALUE\n");
        return 2;
    }
    const QString service = QStringLiteral("LumraProbe");
    QString why;
    auto store = platform::SecretStore::choose(platform::KeychainSecretStore::open(service, 5s, &why),
                                               args.at(0), 5s, &why);
    const bool keyring = dynamic_cast<platform::KeychainSecretStore*>(store.get()) != nullptr;
    std::printf("store: %s\n", keyring ? "keyring" : "file");
    if (!keyring)
        std::fprintf(stderr, "no keyring: %s\n", qPrintable(why));
    if (get) {
        std::printf("%s: %s\n", qPrintable(args.at(2)),
                    qPrintable(store->secret(args.at(2)).value_or(u"(none)"_qs)));
        return 0;
    }
    store->setSecret(args.at(2), args.at(3));
    const bool kept = store->saveNow(5s, &why);
    std::printf("%s\n", kept ? "kept" : qPrintable(QStringLiteral("not kept: ") + why));
    return kept ? 0 : 1;
}
