#include "model/broken_text_entries.h"

#include "platform/console.h"

#include <algorithm>
#include <vector>

namespace model {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of a "\uXXXX" escape starting at i, or -1.
int escapedUnit(QByteArrayView bytes, qsizetype i)
{
    if (i + 6 > bytes.size() || bytes[i] != '\\' || bytes[i + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int digit = hexValue(bytes[k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool isHigh(int unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isLow(int unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

struct Frame {
    bool isList = false;
    qsizetype index = -1; // of a list: the element under way
    QByteArray key;       // of an object: the member under way, as written
    bool expectsKey = false;
};

} // namespace

std::optional<BrokenTextEntries::Mended> BrokenTextEntries::withoutThem(QByteArrayView bytes)
{
    Mended mended;
    QByteArray& out = mended.bytes;
    out.reserve(bytes.size());
    std::vector<Frame> frames;
    // The outermost open list, whose elements are the entries, and the entry under way in it.
    qsizetype entryList = -1;
    QString entryListPath;
    bool inEntry = false;
    bool entryBroken = false;
    qsizetype entryStart = 0; // in out, before the separator written for it
    qsizetype keptEntries = 0;
    bool foundLone = false;

    const auto beginValue = [&] {
        if (entryList < 0 || qsizetype(frames.size()) != entryList + 1 || inEntry)
            return;
        // The first character of an entry: its separator is written here, for the entries kept only.
        inEntry = true;
        entryBroken = false;
        entryStart = out.size();
        ++frames.back().index;
        if (keptEntries > 0)
            out += ',';
    };
    const auto endEntry = [&] {
        if (!inEntry)
            return;
        inEntry = false;
        if (entryBroken) {
            out.truncate(entryStart);
            mended.passedOver.append(entryListPath + QLatin1Char('[') + QString::number(frames.back().index) +
                                     QLatin1Char(']'));
        } else {
            ++keptEntries;
        }
    };

    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        const bool atEntries = entryList >= 0 && qsizetype(frames.size()) == entryList + 1;
        if (c == '"') {
            const bool isKey = !frames.empty() && !frames.back().isList && frames.back().expectsKey;
            if (!isKey)
                beginValue();
            const qsizetype start = i;
            out += '"';
            ++i;
            while (i < n && bytes[i] != '"') {
                if (bytes[i] != '\\') {
                    out += bytes[i++];
                    continue;
                }
                const int unit = escapedUnit(bytes, i);
                if (isHigh(unit) && isLow(escapedUnit(bytes, i + 6))) {
                    out.append(bytes.sliced(i, 12));
                    i += 12;
                } else if (isHigh(unit) || isLow(unit)) {
                    // Stands for no character: the entry holding it cannot be read. The escape is kept in
                    // a form the parser takes, so that what follows reads the same until it is cut out.
                    foundLone = true;
                    if (!inEntry)
                        return std::nullopt;
                    entryBroken = true;
                    out += "\\ufffd";
                    i += 6;
                } else {
                    out.append(bytes.sliced(i, std::min<qsizetype>(2, n - i)));
                    i += 2;
                }
            }
            if (i < n) {
                out += '"';
                ++i;
            }
            if (isKey) {
                frames.back().key =
                    bytes.sliced(start + 1, std::max<qsizetype>(0, i - start - 2)).toByteArray();
                frames.back().expectsKey = false;
            }
            continue;
        }
        switch (c) {
        case '{':
        case '[':
            beginValue();
            if (c == '[' && entryList < 0) {
                // The path of the list: the members it stands in (no list is open around it).
                entryListPath.clear();
                for (const Frame& frame : frames) {
                    if (!entryListPath.isEmpty())
                        entryListPath += QLatin1Char('.');
                    entryListPath += platform::Console::escaped(QString::fromUtf8(frame.key));
                }
                entryList = qsizetype(frames.size());
                keptEntries = 0;
            }
            frames.push_back(Frame{c == '[', -1, {}, c == '{'});
            out += c;
            ++i;
            continue;
        case '}':
        case ']':
            if (atEntries && c == ']')
                endEntry();
            if (!frames.empty())
                frames.pop_back();
            if (entryList >= 0 && qsizetype(frames.size()) == entryList)
                entryList = -1;
            out += c;
            ++i;
            continue;
        case ',':
            if (atEntries) {
                endEntry();
                ++i;
                continue;
            }
            if (!frames.empty() && !frames.back().isList)
                frames.back().expectsKey = true;
            out += c;
            ++i;
            continue;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case ':':
            if (!(atEntries && !inEntry))
                out += c;
            ++i;
            continue;
        default:
            // A number, true, false or null.
            beginValue();
            out += c;
            ++i;
            continue;
        }
    }
    if (!foundLone)
        return std::nullopt;
    return mended;
}

void BrokenTextEntries::printPassedOver(const QStringList& paths)
{
    for (const QString& path : paths)
        platform::Console::print("Passed over an entry with a broken text (a lone surrogate escape):", path);
}

} // namespace model
