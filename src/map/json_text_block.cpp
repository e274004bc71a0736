#include "map/json_text_block.h"

#include <QJsonDocument>

namespace map {

namespace {

void appendUnit(QByteArray& out, char16_t u)
{
    static const char hex[] = "0123456789abcdef";
    const char escaped[] = {'\\', 'u', hex[u >> 12], hex[(u >> 8) & 15], hex[(u >> 4) & 15], hex[u & 15]};
    out.append(escaped, sizeof escaped);
}

// False when the text holds a lone surrogate, which the reader would not give back as it was.
bool appendEscaped(QByteArray& out, const QString& text)
{
    bool paired = true;
    const qsizetype n = text.size();
    out.append('"');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            out.append(char(u));
            continue;
        }
        // Every other code unit as an escape, surrogates too: the reader joins a pair back into one
        // character.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUnit(out, u);
            appendUnit(out, text[++i].unicode());
            continue;
        }
        paired = paired && !QChar::isSurrogate(u);
        appendUnit(out, u);
    }
    out.append('"');
    return paired;
}

} // namespace

void JsonTextBlock::reserve(qsizetype texts)
{
    m_texts.reserve(texts);
    m_json.reserve(texts * 16 + 2);
}

qsizetype JsonTextBlock::add(const QString& text)
{
    m_json.append(m_texts.isEmpty() ? '[' : ',');
    m_whole = appendEscaped(m_json, text) && m_whole;
    m_texts.append(text);
    return m_texts.size() - 1;
}

void JsonTextBlock::finish()
{
    if (m_texts.isEmpty() || !m_whole)
        return;
    m_json.append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_json, &error);
    m_json = QByteArray();
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    m_values = document.array();
    m_finished = m_values.size() == m_texts.size();
}

QJsonValue JsonTextBlock::at(qsizetype index) const
{
    return m_finished ? m_values.at(index) : QJsonValue(m_texts.at(index));
}

} // namespace map
