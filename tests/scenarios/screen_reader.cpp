#include "screen_reader.h"

#include "kit/duration_formatter.h"
#include "support/drawn_scene.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>

namespace scenarios {

namespace {

// Roles a person activates, as the bus names them.
const QStringList actionableRoles = {
    QStringLiteral("push button"),  QStringLiteral("toggle button"), QStringLiteral("check box"),
    QStringLiteral("radio button"), QStringLiteral("link"),          QStringLiteral("menu item"),
    QStringLiteral("page tab"),     QStringLiteral("slider"),        QStringLiteral("spin button"),
    QStringLiteral("combo box"),    QStringLiteral("entry"),         QStringLiteral("password text"),
    QStringLiteral("scroll bar")};
const QStringList activatingActions = {QStringLiteral("Press"), QStringLiteral("Toggle"),
                                       QStringLiteral("Increase"), QStringLiteral("Decrease"),
                                       QStringLiteral("ShowMenu")};
// The roles that carry their own on-off state.
const QStringList checkedRoles = {QStringLiteral("toggle button"), QStringLiteral("check box"),
                                  QStringLiteral("radio button"), QStringLiteral("check menu item")};
// Wheels: a person hears which value they stand at.
const QStringList wheelRoles = {QStringLiteral("spin button"), QStringLiteral("slider"),
                                QStringLiteral("dial")};
// Nodes that group others, which a screen reader announces as it enters them.
const QStringList groupRoles = {
    QStringLiteral("panel"),       QStringLiteral("filler"),         QStringLiteral("grouping"),
    QStringLiteral("scroll pane"), QStringLiteral("document frame"), QStringLiteral("document web"),
    QStringLiteral("section"),     QStringLiteral("dialog"),         QStringLiteral("form")};
// Properties by which the app's own chips and toggles keep whether they are on.
const char* const onOffProperties[] = {"selected", "isSelected", "checked", "isChecked", "isOn"};

bool isActionable(const ScreenReader::Node& node)
{
    if (actionableRoles.contains(node.role))
        return true;
    if (node.role == QLatin1String("text") && node.states.contains(QLatin1String("editable")))
        return true;
    return std::any_of(node.actions.begin(), node.actions.end(),
                       [](const QString& action) { return activatingActions.contains(action); });
}

QString heardForm(QString text)
{
    return text.simplified().toCaseFolded();
}

// What a text item shows as plain words.
QString shownText(const QQuickItem& item)
{
    QString text = item.property("text").toString();
    if (text.contains(QLatin1Char('<')))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

bool hasWords(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Whether the screen reader reads the text: whole, or piece by piece where dots, dashes between times or
// the end of a sentence lay it out (a row reads "from 8:30am to 8:32am" where it shows "8:30am - 8:32am";
// a box and its link read the two sentences of one drawn line).
bool isHeard(const QString& heard, const QString& text)
{
    // A compact duration ("12min") is read in words ("12 minutes").
    // A unit shown apart from its number ("5" above "mins") is read with it, in words ("5 minutes").
    const auto unitSaid = [&heard](const QString& shown) {
        for (const QString& number : {QStringLiteral("1 "), QStringLiteral("2 ")}) {
            const QString words = kit::DurationFormatter::spoken(number + shown);
            if (words != number + shown && heard.contains(heardForm(words.mid(number.size()))))
                return true;
        }
        return false;
    };
    const auto said = [&heard, &unitSaid](const QString& shown) {
        return heard.contains(heardForm(shown)) ||
               heard.contains(heardForm(kit::DurationFormatter::spoken(shown))) || unitSaid(shown);
    };
    if (said(text))
        return true;
    static const QRegularExpression apart(QStringLiteral("\\s*\u2022\\s*|\\s+[-\u2013]\\s+|(?<=[.!?])\\s+"));
    const QStringList pieces = text.split(apart, Qt::SkipEmptyParts);
    return pieces.size() > 1 && std::all_of(pieces.begin(), pieces.end(), [&](const QString& piece) {
               return !hasWords(piece) || said(piece);
           });
}

using Drawn = testsupport::DrawnScene::Drawn;
using Scene = testsupport::DrawnScene;

QQuickItem* itemAt(const QString& path)
{
    static const QString prefix = QStringLiteral("/org/a11y/atspi/accessible/");
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    const uint id = path.mid(prefix.size()).toUInt(&ok);
    if (!ok)
        return nullptr;
    QAccessibleInterface* iface = QAccessible::accessibleInterface(QAccessible::Id(id));
    return iface ? qobject_cast<QQuickItem*>(iface->object()) : nullptr;
}

} // namespace

QString ScreenReader::Node::describe() const
{
    QString line = role.isEmpty() ? QStringLiteral("node") : role;
    if (!name.isEmpty())
        line += QStringLiteral(" \"") + name.left(60) + QLatin1Char('"');
    line += QStringLiteral(" at (%1, %2) %3x%4")
                .arg(extents.x())
                .arg(extents.y())
                .arg(extents.width())
                .arg(extents.height());
    if (item) {
        if (!item->objectName().isEmpty())
            line += QStringLiteral(" [") + item->objectName() + QLatin1Char(']');
        else if (const QQuickItem* named = item->parentItem()) {
            while (named && named->objectName().isEmpty())
                named = named->parentItem();
            if (named)
                line += QStringLiteral(" [in ") + named->objectName() + QLatin1Char(']');
        }
    }
    return line;
}

QString ScreenReader::faultName(Fault fault)
{
    switch (fault) {
    case Fault::Unnamed:
        return QStringLiteral("unnamed controls");
    case Fault::Identifier:
        return QStringLiteral("identifiers as names");
    case Fault::TextNotHeard:
        return QStringLiteral("texts not heard");
    case Fault::CoveredButShowing:
        return QStringLiteral("covered but showing");
    case Fault::NoCheckedState:
        return QStringLiteral("chips without a checked state");
    case Fault::ValuelessWheel:
        return QStringLiteral("wheels without a value");
    case Fault::NamelessGroup:
        return QStringLiteral("nameless groups of controls");
    }
    return {};
}

bool ScreenReader::looksLikeIdentifier(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.contains(QLatin1String("[LOC_ERR]")))
        return true;
    // Words a person says are apart; an identifier is one token of joined words.
    static const QRegularExpression space(QStringLiteral("\\s"));
    if (trimmed.isEmpty() || trimmed.contains(space))
        return false;
    static const QRegularExpression joined(
        QStringLiteral("[A-Za-z0-9]_[A-Za-z0-9]"       // snake_case
                       "|^[a-z]+[0-9]*[A-Z]"           // camelCase
                       "|^[a-z0-9]+(?:-[a-z0-9]+){2,}" // kebab-case, three words or more
                       "|^[a-z]+[0-9]*-[a-z0-9]*[0-9]" // kebab-case with numbers
                       "|^\\w+(?:\\|\\w+)+$"           // fields joined by pipes
                       ));
    return joined.match(trimmed).hasMatch();
}

bool ScreenReader::holdsIdentifier(const QString& name)
{
    if (looksLikeIdentifier(name))
        return true;
    // A record's number in brackets: counts are short, records' keys are not.
    static const QRegularExpression bracketedNumber(QStringLiteral("\\(\\d{3,}\\)|\\[\\d{3,}\\]"));
    if (bracketedNumber.match(name).hasMatch())
        return true;
    static const QRegularExpression joined(
        QStringLiteral("^\\w+(?:\\|\\w+)+$"            // fields joined by pipes
                       "|[A-Za-z0-9]_[A-Za-z0-9]"      // snake_case
                       "|^[a-z]+[0-9]*[A-Z][a-z]"      // camelCase
                       "|^[a-z]+[0-9]*-[a-z0-9]*[0-9]" // kebab-case with numbers
                       "|^[a-z]+[0-9]+[a-z]+[0-9]"     // letters and numbers in turn
                       ));
    // A hexadecimal key: digits and letters, and long; a phone number is digits alone.
    static const QRegularExpression hexKey(QStringLiteral("^[0-9a-f]{8,}(?:-[0-9a-f]{4,})*$"));
    static const QRegularExpression hexLetter(QStringLiteral("[a-f]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression edges(QStringLiteral("^[\"'(\\[{]+|[\"',.;:!?)\\]}]+$"));
    const QStringList words = name.split(space, Qt::SkipEmptyParts);
    return std::any_of(words.begin(), words.end(), [](QString word) {
        word.remove(edges);
        return joined.match(word).hasMatch() ||
               (hexKey.match(word).hasMatch() && word.contains(hexLetter) && word.contains(digit));
    });
}

QList<ScreenReader::Node> ScreenReader::listen(const QQuickWindow& window, QString* error)
{
    QProcess walker;
    walker.setProgram(QStringLiteral("/usr/bin/python3"));
    walker.setArguments({QStringLiteral(LUMRA_SCENARIO_SOURCE_DIR "/accessibility_tree.py"),
                         QString::number(QCoreApplication::applicationPid())});
    // The walker's questions are answered by this loop: it turns at once for each, not on a timer.
    QEventLoop loop;
    QObject::connect(&walker, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&walker, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    walker.start();
    loop.exec();
    if (walker.state() != QProcess::NotRunning) {
        walker.kill();
        walker.waitForFinished();
        *error = QStringLiteral("the walk of the accessibility bus took over a minute");
        return {};
    }
    if (walker.exitStatus() != QProcess::NormalExit || walker.exitCode() != 0) {
        *error = QStringLiteral("the walk of the accessibility bus failed: ") +
                 QString::fromUtf8(walker.readAllStandardError()).trimmed();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(walker.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error =
            QStringLiteral("the walk of the accessibility bus printed no tree: ") + parseError.errorString();
        return {};
    }
    // The bus gives screen positions; the window's origin turns them into the window's.
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    QList<Node> nodes;
    for (const QJsonValue& value : document.object().value(QLatin1String("nodes")).toArray()) {
        const QJsonObject object = value.toObject();
        Node node;
        node.path = object.value(QLatin1String("path")).toString();
        node.parent = object.value(QLatin1String("parent")).toInt(-1);
        node.role = object.value(QLatin1String("role")).toString();
        node.name = object.value(QLatin1String("name")).toString();
        node.description = object.value(QLatin1String("description")).toString();
        node.text = object.value(QLatin1String("text")).toString();
        for (const QJsonValue& state : object.value(QLatin1String("states")).toArray())
            node.states.append(state.toString());
        for (const QJsonValue& action : object.value(QLatin1String("actions")).toArray())
            node.actions.append(action.toString());
        if (const QJsonObject value = object.value(QLatin1String("value")).toObject(); !value.isEmpty()) {
            node.hasValue = true;
            node.value = value.value(QLatin1String("current")).toDouble();
            node.valueText = value.value(QLatin1String("text")).toString();
        }
        const QJsonArray box = object.value(QLatin1String("extents")).toArray();
        node.extents = QRect(box.at(0).toInt() - origin.x(), box.at(1).toInt() - origin.y(),
                             box.at(2).toInt(), box.at(3).toInt());
        node.item = itemAt(node.path);
        nodes.append(node);
    }
    if (nodes.isEmpty())
        *error = QStringLiteral("the accessibility bus gave no node of the app");
    return nodes;
}

QList<ScreenReader::Finding> ScreenReader::check(const QList<Node>& nodes, const QQuickWindow& window)
{
    QList<Finding> findings;
    QSet<const QQuickItem*> wheelItems;
    const Scene scene(window);
    const QRect viewport(QPoint(0, 0), window.size());

    // Everything the screen reader can read out on this screen.
    QString heard;
    for (const Node& node : nodes) {
        if (node.showing())
            heard +=
                heardForm(node.name + QLatin1Char(' ') + node.description + QLatin1Char(' ') + node.text) +
                QLatin1Char('\n');
    }

    // Whether each node holds a control a person can use, in its own subtree.
    QList<bool> holdsControls(nodes.size(), false);
    for (qsizetype i = nodes.size() - 1; i >= 0; --i) {
        const Node& node = nodes.at(i);
        if (node.showing() && isActionable(node))
            holdsControls[i] = true;
        if (holdsControls.at(i) && node.parent >= 0 && node.parent < nodes.size())
            holdsControls[node.parent] = true;
    }

    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes.at(i);
        if (!node.showing() || !node.extents.intersects(viewport))
            continue;
        if (isActionable(node) && node.name.trimmed().isEmpty())
            findings.append({Fault::Unnamed, node.describe()});
        if (holdsIdentifier(node.name) || holdsIdentifier(node.description))
            findings.append({Fault::Identifier, node.describe()});
        // The window itself (under the application) is named by its title.
        if (node.parent >= 0 && groupRoles.contains(node.role) && node.name.trimmed().isEmpty() &&
            holdsControls.at(i) && !isActionable(node))
            findings.append({Fault::NamelessGroup, node.describe()});
        const bool wheelRole =
            wheelRoles.contains(node.role) || (node.item && node.item->inherits("QQuickTumbler"));
        const bool wheel = wheelRole || (node.actions.contains(QLatin1String("Increase")) &&
                                         node.actions.contains(QLatin1String("Decrease")));
        // A value interface whose item has no value reads a made-up zero. What steps without being a
        // wheel (the map, by its zoom) may say where it stands in its description.
        const bool readsValue = !node.text.trimmed().isEmpty() || !node.valueText.trimmed().isEmpty() ||
                                (node.hasValue && node.item && node.item->property("value").isValid()) ||
                                (!wheelRole && !node.description.trimmed().isEmpty());
        if (wheel && !readsValue)
            findings.append({Fault::ValuelessWheel, node.describe()});
        if (wheel && readsValue && node.item)
            wheelItems.insert(node.item);
        const Drawn* drawn = node.item ? scene.find(node.item) : nullptr;
        if (!node.item)
            continue;
        if (!drawn || scene.covers(*drawn)) {
            findings.append({Fault::CoveredButShowing,
                             node.describe() + (drawn ? QStringLiteral(" under ") +
                                                            Scene::describe(scene.coverOf(*drawn)->item)
                                                      : QStringLiteral(" not drawn"))});
            continue;
        }
        // A tab or a row says whether it is the chosen one by its selected state.
        const bool checkable = node.states.contains(QLatin1String("checkable")) ||
                               node.states.contains(QLatin1String("selectable")) ||
                               checkedRoles.contains(node.role);
        if (!checkable) {
            bool onOff = false;
            if (node.item->inherits("QQuickAbstractButton"))
                onOff = node.item->property("checkable").toBool();
            else
                for (const char* property : onOffProperties)
                    onOff = onOff || node.item->property(property).typeId() == QMetaType::Bool;
            if (onOff)
                findings.append({Fault::NoCheckedState, node.describe() + QStringLiteral(" (states: ") +
                                                            node.states.join(QStringLiteral(", ")) +
                                                            QLatin1Char(')')});
        }
    }

    // Every text a person sees is one the screen reader reads.
    for (const Drawn& drawn : scene.items()) {
        const QQuickItem* item = drawn.item;
        if (!item->inherits("QQuickText") && !item->inherits("QQuickTextInput") &&
            !item->inherits("QQuickTextEdit"))
            continue;
        if (item->property("echoMode").toInt() != 0 || drawn.rect.width() < 2 || drawn.rect.height() < 2)
            continue;
        const QString text = shownText(*item);
        if (!hasWords(text) || scene.covers(drawn))
            continue;
        // An identifier drawn for support (a car park's number) is no word a screen reader reads.
        if (holdsIdentifier(text))
            continue;
        // A wheel's other values turn past its window; a person hears the one it stands at.
        bool inWheel = false;
        for (const QQuickItem* up = item->parentItem(); up && !inWheel; up = up->parentItem())
            inWheel = wheelItems.contains(up);
        if (inWheel)
            continue;
        if (!isHeard(heard, text)) {
            Node shown;
            shown.role = QStringLiteral("text");
            shown.name = text;
            shown.extents = drawn.rect.toRect();
            shown.item = const_cast<QQuickItem*>(item);
            findings.append({Fault::TextNotHeard, shown.describe()});
        }
    }
    return findings;
}

QString ScreenReader::counts(const QList<Finding>& findings)
{
    QStringList parts;
    for (const Fault fault :
         {Fault::Unnamed, Fault::Identifier, Fault::TextNotHeard, Fault::CoveredButShowing,
          Fault::NoCheckedState, Fault::ValuelessWheel, Fault::NamelessGroup}) {
        const auto count = std::count_if(findings.begin(), findings.end(),
                                         [fault](const Finding& finding) { return finding.fault == fault; });
        parts.append(faultName(fault) + QLatin1Char(' ') + QString::number(count));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace scenarios
