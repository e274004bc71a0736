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

// The text's characters escaped, without quotes. False when the text holds a lone surrogate, which the
// reader would not give back as it was.
bool appendCharacters(QByteArray& out, QStringView text)
{
    bool paired = true;
    const qsizetype n = text.size();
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
    return paired;
}

} // namespace

void JsonTextBlock::reserve(qsizetype texts)
{
    m_texts.reserve(texts);
    m_prefixes.reserve(std::size_t(texts));
    m_json.reserve(texts * 16 + 2);
}

qsizetype JsonTextBlock::add(const QString& text)
{
    return add(QLatin1String(), text);
}

qsizetype JsonTextBlock::add(QLatin1String prefix, const QString& text)
{
    m_json.append(m_texts.isEmpty() ? '[' : ',');
    // The prefix is a plain word.
    m_json.append('"').append(prefix.data(), prefix.size());
    m_whole = appendCharacters(m_json, text) && m_whole;
    m_json.append('"');
    m_texts.append(text);
    m_prefixes.push_back(prefix);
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
    if (m_finished)
        return m_values.at(index);
    const QLatin1String prefix = m_prefixes[std::size_t(index)];
    return QJsonValue(prefix.isEmpty() ? m_texts.at(index) : prefix + m_texts.at(index));
}

} // namespace map
