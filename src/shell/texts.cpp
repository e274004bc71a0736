#include "shell/texts.h"

#include "kit/localized_string.h"

#include <QQmlEngine>

namespace shell {

Texts::Texts(QObject* parent)
    : QObject(parent)
{
}

Texts& Texts::sharedInstance()
{
    static Texts* texts = [] {
        auto* t = new Texts(nullptr);
        QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
        return t;
    }();
    return *texts;
}

Texts* Texts::create(QQmlEngine*, QJSEngine*)
{
    return &sharedInstance();
}

QString Texts::format(const QString& key, const QStringList& arguments)
{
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
