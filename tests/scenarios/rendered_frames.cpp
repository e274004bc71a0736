/*
 * While an instance lives, Qt's log messages pass through collect(), which turns the render loop's
 * timing lines into a list of frames and hands other categories to the handler installed before.
 * The list and that handler are file-wide, since a Qt message handler is a plain function with no
 * object to carry them.
 */
#include "rendered_frames.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QString>

namespace scenarios {

namespace {

const char* const timingCategory = "qt.scenegraph.time.renderloop";

QList<double> frames;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression rendered(
        QStringLiteral("^Frame rendered with '\\w+' renderloop in (\\d+)ms"));
    if (context.category && qstrcmp(context.category, timingCategory) == 0) {
        if (const auto match = rendered.match(message); match.hasMatch())
            frames.append(match.captured(1).toDouble());
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

RenderedFrames::RenderedFrames()
{
    frames.clear();
    previousHandler = qInstallMessageHandler(collect);
    QLoggingCategory::setFilterRules(QString::fromLatin1(timingCategory) + QStringLiteral(".debug=true"));
}

RenderedFrames::~RenderedFrames()
{
    // The category goes quiet before the old handler returns, so no timing line reaches it in
    // between.
    QLoggingCategory::setFilterRules(QString::fromLatin1(timingCategory) + QStringLiteral(".debug=false"));
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

int RenderedFrames::count() const
{
    return int(frames.size());
}

QList<double> RenderedFrames::milliseconds() const
{
    return frames;
}

} // namespace scenarios
