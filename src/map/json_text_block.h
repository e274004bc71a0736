#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <vector>

namespace map {

// Many texts held as JSON values in one block. A QJsonValue made from a QString costs three
// allocations; one taken from the block costs none, and setting it into an object copies only its
// characters. The layers make one block for the texts of an answer's features.
class JsonTextBlock {
public:
    void reserve(qsizetype texts);
    // The index of the text, for at().
    qsizetype add(const QString& text);
    // The same for the prefix followed by the text, without making the joined text.
    qsizetype add(QLatin1String prefix, const QString& text);
    // Builds the block from the texts added; at() serves them from then on.
    void finish();
    // The text as a JSON string value, equal to QJsonValue(text).
    QJsonValue at(qsizetype index) const;

private:
    QByteArray m_json;
    QList<QString> m_texts;
    std::vector<QLatin1String> m_prefixes;
    QJsonArray m_values;
    bool m_whole = true; // no lone surrogates: else the texts are served one by one
    bool m_finished = false;
};

} // namespace map
