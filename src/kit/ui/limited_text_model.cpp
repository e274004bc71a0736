#include "kit/ui/limited_text_model.h"

#include "rx/scheduler.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace kit {

LimitedTextModel::LimitedTextModel(int limit, QObject* parent)
    : QObject(parent)
    , m_limit(limit)
{
}

LimitedTextModel::~LimitedTextModel() = default;

int LimitedTextModel::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void LimitedTextModel::setText(const QString& text)
{
    const QString previous = this->text();
    storeText(text);
    // A text already past the limit (set before the limit rule could act) is not a reason to refuse.
    if (characterCount(text) <= m_limit || characterCount(previous) > m_limit)
        return;
    rx::Scheduler::main().post([weak = QPointer<LimitedTextModel>(this), previous] {
        if (weak)
            weak->setText(previous);
    });
}

} // namespace kit
