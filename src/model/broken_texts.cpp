#include "model/broken_texts.h"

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

// The length of the well-formed UTF-8 sequence starting at i; or, negated, the length of its maximal
// ill-formed part, which one U+FFFD stands for (as decoders of UTF-8 count them): overlong forms,
// surrogates and code points beyond U+10FFFF are ill-formed.
qsizetype utf8Sequence(QByteArrayView bytes, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return 1;
    int more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        more = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        more = 2;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        more = 3;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return -1;
    }
    for (qsizetype k = 1; k <= more; ++k) {
        if (i + k >= bytes.size())
            return -k;
        const auto c = static_cast<unsigned char>(bytes[i + k]);
        if (c < low || c > high)
            return -k;
        low = 0x80;
        high = 0xbf;
    }
    return more + 1;
}

struct Frame {
    bool isList = false;
    // Of an object: the member under way, as written, and whether a key comes next.
    QByteArray key;
    bool expectsKey = false;
    // Of a list: the element under way, where it starts in the output (before the separator written for
    // it), whether it is to be cut out, how many were kept, and what was noted before it.
    qsizetype index = -1;
    bool inEntry = false;
    bool broken = false;
    qsizetype entryStart = 0;
    qsizetype kept = 0;
    qsizetype replacedBefore = 0;
    qsizetype passedOverBefore = 0;
};

// The path of the value under way in the first `depth` frames, as a decoding error's path reads.
QString pathOf(const std::vector<Frame>& frames, size_t depth)
{
    QString path;
    for (size_t k = 0; k < depth; ++k) {
        const Frame& frame = frames[k];
        if (frame.isList) {
            path += QLatin1Char('[') + QString::number(frame.index) + QLatin1Char(']');
            continue;
        }
        if (!path.isEmpty())
            path += QLatin1Char('.');
        path += platform::Console::escaped(QString::fromUtf8(frame.key));
    }
    return path;
}

constexpr char replacementCharacter[] = "\xef\xbf\xbd";

// How many console lines name what was mended; one line counts the rest.
constexpr qsizetype namedOnConsole = 5;

} // namespace

bool BrokenTexts::isIdKey(QByteArrayView key)
{
    return key == "id" || key == "ids" || key.endsWith("Id") || key.endsWith("Ids");
}

std::optional<BrokenTexts::Mended> BrokenTexts::mend(QByteArrayView bytes)
{
    Mended mended;
    QByteArray& out = mended.bytes;
    out.reserve(bytes.size() + 16);
    std::vector<Frame> frames;
    bool foundBroken = false;

    const auto beginValue = [&] {
        if (frames.empty() || !frames.back().isList || frames.back().inEntry)
            return;
        // The first character of an entry: its separator is written here, for the entries kept only.
        Frame& list = frames.back();
        list.inEntry = true;
        list.broken = false;
        list.entryStart = out.size();
        list.replacedBefore = mended.replaced.size();
        list.passedOverBefore = mended.passedOver.size();
        ++list.index;
        if (list.kept > 0)
            out += ',';
    };
    const auto endEntry = [&] {
        Frame& list = frames.back();
        if (!list.inEntry)
            return;
        list.inEntry = false;
        if (!list.broken) {
            ++list.kept;
            return;
        }
        out.truncate(list.entryStart);
        // What was noted inside it went with it.
        mended.replaced.resize(list.replacedBefore);
        mended.passedOver.resize(list.passedOverBefore);
        mended.passedOver.append(pathOf(frames, frames.size()));
    };

    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const char c = bytes[i];
        if (c == '"') {
            const bool isKey = !frames.empty() && !frames.back().isList && frames.back().expectsKey;
            if (!isKey)
                beginValue();
            const qsizetype start = out.size();
            out += '"';
            ++i;
            bool broken = false;
            while (i < n && bytes[i] != '"') {
                const char b = bytes[i];
                if (b == '\\') {
                    const int unit = escapedUnit(bytes, i);
                    if (isHigh(unit) && isLow(escapedUnit(bytes, i + 6))) {
                        out.append(bytes.sliced(i, 12));
                        i += 12;
                    } else if (isHigh(unit) || isLow(unit)) {
                        broken = true;
                        out += "\\ufffd";
                        i += 6;
                    } else {
                        out.append(bytes.sliced(i, std::min<qsizetype>(2, n - i)));
                        i += 2;
                    }
                    continue;
                }
                if (static_cast<unsigned char>(b) < 0x80) {
                    out += b;
                    ++i;
                    continue;
                }
                const qsizetype length = utf8Sequence(bytes, i);
                if (length > 0) {
                    out.append(bytes.sliced(i, length));
                    i += length;
                } else {
                    broken = true;
                    out += replacementCharacter;
                    i -= length;
                }
            }
            if (i < n) {
                out += '"';
                ++i;
            }
            if (isKey) {
                frames.back().key = out.sliced(start + 1, std::max<qsizetype>(0, out.size() - start - 2));
                frames.back().expectsKey = false;
            }
            if (!broken)
                continue;
            foundBroken = true;
            // An id: the member's key, or the key of the list it is an element of.
            // A text outside every object and list (a whole answer that is one text) is no id.
            const bool inList = !frames.empty() && frames.back().isList;
            const bool isId = !isKey && !frames.empty() &&
                              (inList ? frames.size() >= 2 && isIdKey(frames[frames.size() - 2].key)
                                      : isIdKey(frames.back().key));
            if (!isId) {
                mended.replaced.append(pathOf(frames, frames.size()));
                continue;
            }
            const auto list =
                std::find_if(frames.rbegin(), frames.rend(), [](const Frame& f) { return f.isList; });
            if (list == frames.rend())
                return std::nullopt;
            list->broken = true;
            continue;
        }
        switch (c) {
        case '{':
        case '[':
            beginValue();
            frames.emplace_back();
            frames.back().isList = c == '[';
            frames.back().expectsKey = c == '{';
            out += c;
            ++i;
            continue;
        case '}':
        case ']':
            if (!frames.empty()) {
                if (frames.back().isList)
                    endEntry();
                frames.pop_back();
            }
            out += c;
            ++i;
            continue;
        case ',':
            if (!frames.empty() && frames.back().isList) {
                // Written with the next entry kept.
                endEntry();
                ++i;
                continue;
            }
            if (!frames.empty())
                frames.back().expectsKey = true;
            out += c;
            ++i;
            continue;
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            if (frames.empty() || !frames.back().isList || frames.back().inEntry)
                out += c;
            ++i;
            continue;
        case ':':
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
    if (!foundBroken)
        return std::nullopt;
    return mended;
}

void BrokenTexts::print(const Mended& mended)
{
    // A hostile answer may hold a broken text in every entry: a few lines name where, one counts the rest.
    const auto printSome = [](const QStringList& paths, const QString& each, const QString& rest) {
        for (qsizetype k = 0; k < std::min(namedOnConsole, paths.size()); ++k)
            platform::Console::print(each, paths[k]);
        if (paths.size() > namedOnConsole)
            platform::Console::print(rest.arg(paths.size() - namedOnConsole));
    };
    printSome(mended.passedOver,
              QStringLiteral("Passed over an entry whose id is broken (not UTF-8, or a lone surrogate):"),
              QStringLiteral("Passed over %1 more entries whose id is broken"));
    printSome(mended.replaced,
              QStringLiteral("Read a broken text (not UTF-8, or a lone surrogate) with U+FFFD in its place:"),
              QStringLiteral("Read %1 more broken texts with U+FFFD in their place"));
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xef\xbb\xbf") ? bytes.sliced(3) : bytes;
}

} // namespace model
