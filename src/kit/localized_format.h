#pragma once

#include <QList>
#include <QString>

namespace kit {

// Fills a table text's placeholders without handing the text to printf: a text from the table is
// data, and a stray "%s" or "%n" in it must never read memory. Understands "%@" (text), "%d", "%i",
// "%u" with the "l"/"ll" length modifiers (decimal integer), their positional forms ("%2$@") and
// "%%". Anything else, and a placeholder without its argument, stays as written.
class LocalizedFormat {
public:
    // One argument, already rendered as text: integers become their plain decimal digits.
    class Arg {
    public:
        Arg(const QString& text)
            : m_text(text)
        {
        }
        Arg(const char* text)
            : m_text(QString::fromUtf8(text))
        {
        }
        Arg(int n)
            : m_text(QString::number(n))
        {
        }
        Arg(long n)
            : m_text(QString::number(n))
        {
        }
        Arg(long long n)
            : m_text(QString::number(n))
        {
        }
        Arg(unsigned n)
            : m_text(QString::number(n))
        {
        }
        Arg(unsigned long n)
            : m_text(QString::number(n))
        {
        }
        Arg(unsigned long long n)
            : m_text(QString::number(n))
        {
        }

        const QString& text() const { return m_text; }

    private:
        QString m_text;
    };

    static QString format(const QString& format, const QList<Arg>& args);
};

} // namespace kit
