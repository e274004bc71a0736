/*
 * Lets QML fill in texts from the string table by handing its arguments on to the kit's lookup and
 * formatting.
 */
#include "shell/texts.h"

#include "kit/localized_string.h"

namespace shell {

Texts::Texts(QObject* parent)
    : QObject(parent)
{
}

QString Texts::format(const QString& key, const QStringList& arguments)
{
    // The formatter takes its own argument type, so the texts are converted one by one, in their
    // given order.
    QList<kit::LocalizedFormat::Arg> args;
    for (const QString& argument : arguments)
        args.append(argument);
    return kit::LocalizedString::format(key, args);
}

QString Texts::pageCount(int page, int of)
{
    return kit::LocalizedString::Walkthrough::page_count(page, of);
}

} // namespace shell
