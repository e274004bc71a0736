#include "kit/lumra_font.h"

#include "kit/lumra_static_content.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QMutex>
#include <QResource>

#include <array>
#include <cmath>

namespace kit {

namespace {

struct Standard {
    FontWeight weight;
    const char* name;
    int qt;
    // The bundled face that stands for the named one: by its name, so "Extralight" draws with the
    // extra-light face even though the ultra-light weight is the lightest of all.
    int face;
};

// The first equal standard weight names the face.
constexpr std::array<Standard, 9> standards{{
    {FontWeight::ultraLight(), "Extralight", 100, 200},
    {FontWeight::thin(), "Thin", 200, 100},
    {FontWeight::light(), "Light", 300, 300},
    {FontWeight::regular(), "Regular", 400, 400},
    {FontWeight::medium(), "Medium", 500, 500},
    {FontWeight::semibold(), "Semibold", 600, 600},
    {FontWeight::bold(), "Bold", 700, 700},
    {FontWeight::heavy(), "Super", 800, 800},
    {FontWeight::black(), "Black", 900, 900},
}};

// The bundled family that stands for the edition's faces, and each face's weight in it.
constexpr const char* bundledFamily = "Inter";
// How the files of the default sans family are named among the bundled ones.
constexpr const char* defaultFamilyFilePrefix = "DejaVuSans";

struct Registry {
    QMutex mutex;
    bool registered = false;
    bool defaultFamilyRegistered = false;
    bool editionFamilyLoaded = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QFont sized(QFont font, double size)
{
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

// A bundled file as the font database keeps it: the bytes where they lie in the program, which the
// database reads without copying. A compressed file is unpacked and copied, as any other file.
int addBundledFile(const QString& path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

// The edition family's nine files are left out where no face of it is drawn.
void addBundledFiles(Registry& r, bool defaultFamilyOnly)
{
    QDirIterator it(QStringLiteral(":/lumra/fonts"), {QStringLiteral("*.otf"), QStringLiteral("*.ttf")});
    while (it.hasNext()) {
        const QString path = it.next();
        const bool ofDefaultFamily = it.fileName().startsWith(QLatin1String(defaultFamilyFilePrefix));
        // Each family's files are added once: the default's may be in already.
        if (defaultFamilyOnly ? !ofDefaultFamily : (ofDefaultFamily && r.defaultFamilyRegistered))
            continue;
        const int id = addBundledFile(path);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(bundledFamily)))
            r.editionFamilyLoaded = true;
    }
}

void registerDefaultFamily()
{
    auto& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.defaultFamilyRegistered && !r.registered) {
        r.defaultFamilyRegistered = true;
        addBundledFiles(r, true);
    }
}

} // namespace

bool LumraFont::registerBundledFonts()
{
    auto& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.registered) {
        r.registered = true;
        addBundledFiles(r, false);
        if (r.editionFamilyLoaded)
            QFont::insertSubstitution(QLatin1String(editionFamily), QLatin1String(bundledFamily));
    }
    return r.editionFamilyLoaded;
}

void LumraFont::registerEditionFonts()
{
    if (LumraStaticContent::isVESKAFlavour())
        registerBundledFonts();
    else
        registerDefaultFamily();
}

QString LumraFont::faceName(FontWeight weight)
{
    for (const auto& s : standards) {
        if (s.weight == weight)
            return QStringLiteral("Graphik-") + QLatin1String(s.name);
    }
    return QStringLiteral("Graphik-Regular");
}

std::optional<QFont> LumraFont::face(const QString& faceName, double size)
{
    if (!registerBundledFonts())
        return std::nullopt;
    for (const auto& s : standards) {
        if (faceName == QStringLiteral("Graphik-") + QLatin1String(s.name)) {
            QFont font(QString::fromLatin1(bundledFamily));
            font.setWeight(QFont::Weight(s.face));
            return sized(font, size);
        }
    }
    return std::nullopt;
}

QFont LumraFont::customFont(double size, FontWeight weight)
{
    if (LumraStaticContent::isVESKAFlavour()) {
        if (auto font = face(faceName(weight), size))
            return *font;
    }
    return systemFont(size, weight);
}

QFont LumraFont::systemFont(double size, FontWeight weight)
{
    registerDefaultFamily();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")))
        font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Weight(qtWeight(weight)));
    return sized(font, size);
}

int LumraFont::qtWeight(FontWeight weight)
{
    if (weight <= standards.front().weight)
        return standards.front().qt;
    for (size_t i = 1; i < standards.size(); ++i) {
        const auto& lo = standards[i - 1];
        const auto& hi = standards[i];
        if (weight <= hi.weight) {
            const double t = (weight.value - lo.weight.value) / (hi.weight.value - lo.weight.value);
            return int(std::lround(lo.qt + t * (hi.qt - lo.qt)));
        }
    }
    return standards.back().qt;
}

} // namespace kit
