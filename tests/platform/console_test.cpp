#include "platform/console.h"
#include "platform/console_capture.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(Console, RendersEachItemAndJoinsThemWithOneBlank)
{
    platform::ConsoleCapture capture;
    platform::Console::print("retryWithDelay error", -1001, QStringLiteral("The request timed out."));
    platform::Console::print(2.0, 1.5, 0.1, -0.25, 1e21, true, false, 'c', 10u, std::int64_t(-9000000000));
    platform::Console::print(QStringLiteral("Größe"), QByteArray("bytes"), std::string("std"),
                             QUrl("https://x.example/a?b=1"));
    platform::Console::print();
    EXPECT_EQ(capture.lines(), (QStringList{
                                   "retryWithDelay error -1001 The request timed out.",
                                   "2.0 1.5 0.1 -0.25 1e+21 true false c 10 -9000000000",
                                   "Größe bytes std https://x.example/a?b=1",
                                   "",
                               }));
}

TEST(Console, CapturesNestAndRestoreThePreviousSink)
{
    platform::ConsoleCapture outer;
    {
        platform::ConsoleCapture inner;
        platform::Console::print("inner");
        EXPECT_EQ(inner.lines(), QStringList{"inner"});
    }
    platform::Console::print("outer");
    EXPECT_EQ(outer.lines(), QStringList{"outer"});
}

TEST(Console, WritesTheLineAndItsBreakToStandardOutput)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    platform::Console::print("deinit", QStringLiteral("MapStore"), 3);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    char buffer[128] = {};
    const auto n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    EXPECT_EQ(std::string(buffer, n > 0 ? size_t(n) : 0), "deinit MapStore 3\n");
}

namespace {

// Texts a server or a user may send, as escaped() shows them.
struct Hostile {
    const char* what;
    QString text;
    const char* shown;
};

const std::vector<Hostile>& hostileTexts()
{
    static const std::vector<Hostile> texts = {
        {"a screen clear", QStringLiteral("\x1b[2J\x1b[H"), R"(\u001b[2J\u001b[H)"},
        {"a forged line", QStringLiteral("s1\nPassed over a feature placed off the earth: s2"),
         R"(s1\nPassed over a feature placed off the earth: s2)"},
        {"a line written over", QStringLiteral("ok\roverwritten"), R"(ok\roverwritten)"},
        {"a bell, a tab and a delete", QStringLiteral("\a\t\x7f"), R"(\u0007\t\u007f)"},
        {"a C1 control sequence", QString(QChar(0x9b)) + QStringLiteral("2J"), R"(\u009b2J)"},
        {"a right-to-left override", QStringView(u"gpj.\u202eexe").toString(), R"(gpj.\u202eexe)"},
        {"isolates", QStringView(u"\u2066x\u2069").toString(), R"(\u2066x\u2069)"},
        {"a zero-width space", QStringView(u"a\u200bb").toString(), R"(a\u200bb)"},
        {"a byte-order mark", QStringView(u"\ufeffid").toString(), R"(\ufeffid)"},
        {"a line separator", QStringView(u"a\u2028b\u2029").toString(), R"(a\u2028b\u2029)"},
        {"a lone surrogate", QString(QChar(0xd800)) + QStringLiteral("x"), R"(\ud800x)"},
        {"a format character beyond the first plane", QString::fromUcs4(U"a\U000E0001b"),
         R"(a\udb40\udc01b)"},
        {"an escape written as text", QStringLiteral(R"(a\nb\u202e)"), R"(a\\nb\\u202e)"},
        {"nothing hidden", QStringView(u"Flinders St 🚉 ü «»").toString(), "Flinders St 🚉 ü «»"},
    };
    return texts;
}

// Whether the text holds a character that would change a terminal's line without showing.
bool holdsHidden(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

TEST(Console, ATextFromOutsideIsShownEscapedWithItsBackslashesDoubled)
{
    for (const Hostile& h : hostileTexts()) {
        EXPECT_EQ(platform::Console::escaped(h.text), QString::fromUtf8(h.shown)) << h.what;
        platform::ConsoleCapture capture;
        platform::Console::print("Passed over a feature without a readable position:",
                                 platform::Console::escaped(h.text));
        EXPECT_EQ(capture.lines(), QStringList{"Passed over a feature without a readable position: " +
                                               QString::fromUtf8(h.shown)})
            << h.what;
    }
}

// A text that was not escaped still cannot break, clear or reverse a line: whatever a caller writes, a
// console line is one line, its hidden characters written as their escapes.
TEST(Console, NoLineHoldsAHiddenCharacterWhateverItsCallerPassed)
{
    for (const Hostile& h : hostileTexts()) {
        platform::ConsoleCapture capture;
        platform::Console::print("Error :", h.text);
        platform::Console::writeLine(h.text);
        // Backslashes are left as they are; the rest reads as escaped() writes it.
        const QString shown = h.text.contains(QLatin1Char('\\')) ? h.text : QString::fromUtf8(h.shown);
        EXPECT_EQ(capture.lines(), (QStringList{"Error : " + shown, shown})) << h.what;
        for (const QString& line : capture.lines())
            EXPECT_FALSE(holdsHidden(line)) << h.what << ": " << line.toStdString();
    }

    // The same on standard output: one line break, at the end, and no control byte before it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    for (const Hostile& h : hostileTexts())
        platform::Console::print("id", h.text);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    QByteArray written;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        written.append(buffer, n);
    close(fds[0]);
    const QList<QByteArray> lines = written.split('\n');
    ASSERT_EQ(lines.size(), qsizetype(hostileTexts().size()) + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    for (const QByteArray& line : lines) {
        for (const char c : line)
            EXPECT_FALSE((unsigned char)c < 0x20 || c == 0x7f) << line.toStdString();
        EXPECT_FALSE(holdsHidden(QString::fromUtf8(line))) << line.toStdString();
    }
}

// A block the app lays out in lines itself is written as several lines, each one shown as above.
TEST(Console, ABlockInLinesIsWrittenLineByLine)
{
    platform::ConsoleCapture capture;
    platform::Console::printLines("UPDATED USER", QStringLiteral("\nUser Id : u\x1b[2J\nName : A\r\n"));
    EXPECT_EQ(capture.lines(), (QStringList{"UPDATED USER ", "User Id : u\\u001b[2J", "Name : A\\r", ""}));
}

namespace {

// The characters that never show as themselves, by their Unicode category, and the few letters and
// symbols that are blanks.
bool hiddenWherever(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0 || c == 0x2800 || c == 0x034f;
    }
}

bool isCombiningMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing || QChar::category(c) == QChar::Mark_Enclosing;
}

QString escapeOf(char32_t c)
{
    static const char digits[] = "0123456789abcdef";
    QString out;
    for (const QChar unit : QString::fromUcs4(&c, 1)) {
        out += QLatin1String("\\u");
        for (int shift = 12; shift >= 0; shift -= 4)
            out += QLatin1Char(digits[(unit.unicode() >> shift) & 0xf]);
    }
    return out;
}

} // namespace

// Every code point, by its category: hidden ones are escaped wherever they stand, combining marks where
// they have nothing to sit on (after a blank or a hidden character), and every other one is shown as it is.
// The planes with nothing assigned but private use are walked in steps.
TEST(Console, EveryCodePointIsShownOrEscapedByItsCategory)
{
    // The code point after a letter; a combining mark also after a blank and after a hidden character.
    const auto append = [](char32_t c, QString& text, QString& shown) {
        const QString character = QString::fromUcs4(&c, 1);
        const QString escape = escapeOf(c);
        text += u'a';
        text += character;
        shown += u'a';
        shown += hiddenWherever(c) ? escape : character;
        if (isCombiningMark(c)) {
            text += u' ';
            text += character;
            text += u'\u200b';
            text += character;
            shown += u' ';
            shown += escape;
            shown += u"\\u200b"_qs;
            shown += escape;
        }
    };
    int wrong = 0;
    char32_t first = 0xa0;
    while (first <= 0x10ffff) {
        const char32_t step = first >= 0x40000 && (first & 0xffff) != 0 && (first & 0xffff) < 0xfff0 &&
                                      (first < 0xe0000 || first >= 0xf0000)
                                  ? 97
                                  : 1;
        QString text;
        QString shown;
        std::vector<char32_t> walked;
        for (int n = 0; n < 4096 && first <= 0x10ffff; ++n, first += step) {
            if (first < 0xd800 || first > 0xdfff) { // a lone surrogate has its own case above
                append(first, text, shown);
                walked.push_back(first);
            }
        }
        if (platform::Console::escaped(text) == shown && platform::Console::withHiddenEscaped(text) == shown)
            continue;
        ++wrong;
        for (const char32_t c : walked) {
            QString one;
            QString oneShown;
            append(c, one, oneShown);
            if (platform::Console::escaped(one) != oneShown)
                ADD_FAILURE() << "U+" << std::hex << unsigned(c) << " shows as "
                              << platform::Console::escaped(one).toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The characters found reaching the console raw, one of each kind, as a line shows them; and the marks,
// joiners and variation selectors a shown text needs, which stay.
TEST(Console, InvisibleLettersAndMarksAreEscaped)
{
    const struct {
        const char* what;
        QString text;
        const char* shown;
    } cases[] = {
        {"Hangul fillers", QStringView(u"a\u115f\u1160b\u3164c\uffa0").toString(),
         R"(a\u115f\u1160b\u3164c\uffa0)"},
        {"the braille blank", QStringView(u"id\u2800").toString(), R"(id\u2800)"},
        {"a combining mark alone", QStringView(u"\u0336 x").toString(), R"(\u0336 x)"},
        {"a combining mark after a blank", QStringView(u"x \u0336\u0336").toString(), R"(x \u0336\u0336)"},
        {"the combining grapheme joiner", QStringView(u"a\u034fb").toString(), R"(a\u034fb)"},
        {"private use", QStringView(u"\uf8ff").toString(), R"(\uf8ff)"},
        {"noncharacters", QStringView(u"\ufffe\uffff").toString(), R"(\ufffe\uffff)"},
        {"private use beyond the first plane", QString::fromUcs4(U"\U000F0000"), R"(\udb80\udc00)"},
        {"marks on a letter", QStringView(u"Cafe\u0301 a\u0301\u0323").toString(),
         "Cafe\u0301 a\u0301\u0323"},
        {"an emoji presentation", QString::fromUcs4(U"\U0001F689\uFE0F"), "\U0001F689\uFE0F"},
        {"Hangul syllables", QStringView(u"\ud55c\uae00").toString(), "\ud55c\uae00"},
    };
    for (const auto& c : cases) {
        platform::ConsoleCapture capture;
        platform::Console::print("id", c.text);
        EXPECT_EQ(capture.lines(), QStringList{u"id "_qs + QString::fromUtf8(c.shown)}) << c.what;
        EXPECT_EQ(platform::Console::escaped(c.text), QString::fromUtf8(c.shown)) << c.what;
    }
}
