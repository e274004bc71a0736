// Opens the app's secret store as a desktop start does (the session's secret service, else the file)
// and sets or prints one secret, for the tests that run it under a session bus of their own. It prints
// what it asked, the first turn of the loop after that, the answer, and once the store has said where
// it keeps the secrets, which store that is.
// Usage: secret_store_probe FILE WAIT_MS get KEY | secret_store_probe FILE WAIT_MS set KEY VALUE

#include "platform/console.h"
#include "platform/event_loop_scheduler.h"
#include "platform/keyring_or_file_secret_store.h"
#include "platform/system_clock.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace std::chrono_literals;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool get = args.size() == 4 && args.at(2) == QLatin1String("get");
    const bool set = args.size() == 5 && args.at(2) == QLatin1String("set");
    if (!get && !set) {
        std::fprintf(stderr, "usage: secret_store_probe FILE WAIT_MS get KEY | FILE WAIT_MS set KEY VALUE\n");
        return 2;
    }
    const std::chrono::milliseconds wait{args.at(1).toLongLong()};
    platform::EventLoopScheduler scheduler;
    const platform::SystemClock clock;
    auto store =
        platform::KeyringOrFileSecretStore::forDesktop(u"LumraProbe"_qs, args.at(0), scheduler, wait, clock);

    // The store's own line says where it keeps the secrets; the probe is done once it has.
    bool done = false;
    platform::Console::setSink([&](const QString& line) {
        say(line);
        if (!line.startsWith(u"Secrets:"_qs) || done)
            return;
        done = true;
        say(line.startsWith(u"Secrets: the desktop's secret service"_qs) ? u"store: keyring"_qs
                                                                         : u"store: file"_qs);
        scheduler.post([] { QCoreApplication::quit(); });
    });
    if (get) {
        store->whenRead(
            [&] { say(args.at(3) + u": "_qs + store->secret(args.at(3)).value_or(u"(none)"_qs)); });
    } else {
        store->setSecret(args.at(3), args.at(4), [](bool kept) { say(kept ? u"kept"_qs : u"not kept"_qs); });
    }
    say(u"asked"_qs);
    scheduler.post([] { say(u"a turn of the loop"_qs); });
    const rx::Cancellable giveUp = scheduler.postAfter(wait + 30s, [] {
        say(u"no word from the store"_qs);
        QCoreApplication::exit(1);
    });
    const int status = app.exec();
    platform::Console::setSink(nullptr);
    return status;
}
