/*
 * Scans QML source text with regular expressions and short character walks; no QML engine takes
 * part. The constructor reads the files once, blanks their comments and sorts them by path, and
 * the queries run over that stored text without changing it. calls() and members() work alike: a
 * pattern finds where a read begins, closingAt() finds where a bracketed expression ends, and
 * namesOf() turns that expression into names. literalsIn() looks at one file, named by its path
 * relative to the scanned folder.
 */
#include "support/qml_name_reads.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace testsupport {

namespace {

// The code with its comments turned to blanks, so a commented-out read is not counted and lines keep
// their numbers. Strings are kept whole: "https://" is no comment.
QString withoutComments(const QString& code)
{
    QString out = code;
    QChar quote;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (!quote.isNull()) {
            // A backslash takes the next character with it, so the escaped quote in "a\"b" does
            // not end the string.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('/') && i + 1 < out.size() && out[i + 1] == QLatin1Char('/')) {
            for (; i < out.size() && out[i] != QLatin1Char('\n'); ++i)
                out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < out.size() && out[i + 1] == QLatin1Char('*')) {
            const qsizetype end = out.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? out.size() : end + 2;
            for (; i < stop; ++i) {
                if (out[i] != QLatin1Char('\n'))
                    out[i] = QLatin1Char(' ');
            }
            // The inner loop stops one past the comment; without this step the outer ++i would
            // skip that character, which may be an opening quote.
            --i;
        }
    }
    return out;
}

// Where the expression from `start` ends: the first of `ends` outside brackets and strings.
qsizetype closingAt(const QString& code, qsizetype start, const QString& ends)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = start; i < code.size(); ++i) {
        const QChar c = code[i];
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
        } else if (depth == 0 && ends.contains(c)) {
            // Tested before brackets are counted, so a closing bracket named in `ends` stops the
            // walk at depth 0. Starting just inside f(g(a, b), c), the comma after a is at depth 1
            // and is passed over; the result is the comma before c.
            return i;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            --depth;
        }
    }
    // An expression that is never closed runs to the end of the text.
    return code.size();
}

// One capture group for each quote style, so every use inside a larger pattern takes up two group
// numbers. A literal that holds a backslash does not match.
const QString literal = QStringLiteral(R"re((?:"([^"\\]*)"|'([^'\\]*)'))re");

// `first` is the double-quoted group and the next number the single-quoted one. A group that took
// no part is null, which tells it apart from an empty literal.
QString literalText(const QRegularExpressionMatch& match, int first)
{
    return match.captured(first).isNull() ? match.captured(first + 1) : match.captured(first);
}

// The names an expression can give: one literal, or a choice between two.
QStringList namesOf(const QString& argument)
{
    static const QRegularExpression one(QStringLiteral("^%1$").arg(literal));
    // The condition may hold no quote and no question mark, so mode == "a" ? "x" : "y" gives no
    // names. For dark ? "ink" : 'paper' the first branch fills group 1 and the second group 4,
    // giving ink and paper.
    static const QRegularExpression choice(QStringLiteral(R"(^[^"'?]+\?\s*%1\s*:\s*%1$)").arg(literal));
    if (const auto match = one.match(argument); match.hasMatch())
        return {literalText(match, 1)};
    if (const auto match = choice.match(argument); match.hasMatch())
        return {literalText(match, 1), literalText(match, 3)};
    return {};
}

QString fallbackAt(const QString& code, qsizetype position)
{
    static const QRegularExpression fallback(QStringLiteral(R"(\s*(?:\?\?|\|\|)\s*([^\n]*))"));
    // Anchored, so the operator must follow the read with nothing but whitespace between;
    // otherwise the search would run on and pick up some later read's fallback.
    const auto match = fallback.match(code, position, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

int lineAt(const QString& code, qsizetype position)
{
    return int(QStringView(code).left(position).count(QLatin1Char('\n'))) + 1;
}

} // namespace

QmlNameReads::QmlNameReads(const QString& folder)
{
    const QDir root(folder);
    QDirIterator it(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            m_files.append(
                {root.relativeFilePath(file.fileName()), withoutComments(QString::fromUtf8(file.readAll()))});
    }
    // Directory iteration promises no order; sorting keeps the results in the same order from run
    // to run.
    std::sort(m_files.begin(), m_files.end(), [](const File& a, const File& b) { return a.path < b.path; });
}

QList<QmlNameRead> QmlNameReads::calls(const QString& function) const
{
    // The lookbehind refuses a match in the middle of a longer name: for Theme.text, neither
    // MyTheme.text( nor app.Theme.text( counts. Escaping makes the dot in the function's name
    // match only a dot.
    const QRegularExpression call(
        QStringLiteral(R"((?<![\w.])%1\s*\()").arg(QRegularExpression::escape(function)));
    QList<QmlNameRead> reads;
    for (const File& file : m_files) {
        for (auto it = call.globalMatch(file.code); it.hasNext();) {
            const auto match = it.next();
            // The match ends just past the opening bracket, so this takes the first argument
            // alone, up to its comma or the closing bracket.
            const qsizetype end = closingAt(file.code, match.capturedEnd(), QStringLiteral(",)"));
            const QString argument =
                file.code.mid(match.capturedEnd(), end - match.capturedEnd()).simplified();
            reads.append(
                {file.path, lineAt(file.code, match.capturedStart()), argument, namesOf(argument), {}});
        }
    }
    return reads;
}

QList<QmlNameRead> QmlNameReads::members(const QString& map) const
{
    // The dot form fills group 1 with the name; the bracket form leaves it unset, which decides
    // the branch below.
    const QRegularExpression member(
        QStringLiteral(R"((?<![\w.])%1\s*(?:\.\s*([A-Za-z_]\w*)|\[))").arg(QRegularExpression::escape(map)));
    QList<QmlNameRead> reads;
    for (const File& file : m_files) {
        for (auto it = member.globalMatch(file.code); it.hasNext();) {
            const auto match = it.next();
            const int line = lineAt(file.code, match.capturedStart());
            if (match.hasCaptured(1)) {
                reads.append({file.path,
                              line,
                              match.captured(1),
                              {match.captured(1)},
                              fallbackAt(file.code, match.capturedEnd())});
            } else {
                const qsizetype end = closingAt(file.code, match.capturedEnd(), QStringLiteral("]"));
                const QString argument =
                    file.code.mid(match.capturedEnd(), end - match.capturedEnd()).simplified();
                // `end` is the closing bracket itself, so a fallback is looked for from the
                // character after it.
                reads.append({file.path, line, argument, namesOf(argument), fallbackAt(file.code, end + 1)});
            }
        }
    }
    return reads;
}

QStringList QmlNameReads::literalsIn(const QString& file, const QString& pattern) const
{
    static const QRegularExpression literals(literal);
    const QRegularExpression parts(pattern);
    QStringList names;
    for (const File& f : m_files) {
        if (f.path != file)
            continue;
        // Works in two passes: the caller's pattern cuts out parts, then each literal inside group
        // 1 is taken. Names come in the order written, with repeats kept.
        for (auto it = parts.globalMatch(f.code); it.hasNext();) {
            const QString part = it.next().captured(1);
            for (auto lit = literals.globalMatch(part); lit.hasNext();)
                names.append(literalText(lit.next(), 1));
        }
    }
    return names;
}

} // namespace testsupport
