/*
 * Command-line entry of the sample server: it turns the arguments into options, starts the backend
 * on them and runs the event loop until the application quits. Exit code 2 stands for arguments
 * that did not parse and 1 for a backend that could not start listening.
 */
#include "sample_backend.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void write(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    // Flushed at once because stdout into a pipe is block-buffered: a script waiting for the port
    // would see nothing while the server runs.
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object comes first: Qt's event loop and sockets need it, and it supplies the
    // argument list.
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        write(stdout, sample::BackendOptions::usage());
        return 0;
    }
    sample::BackendOptions options;
    QString error;
    if (!sample::BackendOptions::parse(arguments, &options, &error)) {
        write(stderr, QStringLiteral("lumra-sample-backend: ") + error + QStringLiteral("\n\n") +
                          sample::BackendOptions::usage());
        return 2;
    }
    sample::SampleBackend backend(options);
    if (!backend.start()) {
        write(stderr, QStringLiteral("lumra-sample-backend: cannot listen on 127.0.0.1:") +
                          QString::number(options.port) + u'\n');
        return 1;
    }
    // Scripts and tests read the port from this line.
    write(stdout, QStringLiteral("listening on ") + backend.baseUrl().toString() + u'\n');
    write(stdout, QStringLiteral("api base ") + backend.apiBase().toString() + QStringLiteral(", identity ") +
                      backend.identityBase().toString() + QStringLiteral(", pages ") +
                      backend.pagesBase().toString() + QStringLiteral(", edition ") + options.edition +
                      QStringLiteral(", data ") + options.dataDir + u'\n');
    write(stdout, QStringLiteral("control token ") + options.controlToken +
                      QStringLiteral(" (send it as X-Control-Token with every /_control request)\n"));
    return app.exec();
}
