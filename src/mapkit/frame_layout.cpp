/*
 * Turns a style and a projection into one frame of screen-space primitives, then answers point
 * queries against it. Layers are walked bottom to top: a builder fetches the features near the
 * view, filters them, projects them and evaluates their style. Fills, lines and circles go
 * straight into their layer, while symbols wait as candidates. Once all layers are walked, the
 * candidates are placed from the top layer down through one shared collision grid. Layers,
 * candidates and style layers share one index throughout, so skipped layers still get an empty
 * entry. The text width cache must be given the application's font before layers are built.
 */
#include "mapkit/frame_layout.h"

#include "mapkit/collision_grid.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace mapkit {

namespace {

// Lives for one build call and borrows the projection, so it must not outlast the caller's.
struct Context {
    const Projection& projection;
    QRectF view;    // the view, grown by a margin for things partly inside
    QRectF unitBox; // the part of the world the view sees
    double zoom;
};

// Unprojects the four corners and takes their bounds. With a turned or pitched camera the view is
// no upright rectangle in unit space, so the box may hold more than is seen, but nothing seen is
// left out.
QRectF visibleUnitBox(const Projection& p)
{
    const QSizeF size = p.viewport();
    const QPointF corners[] = {{0, 0}, {size.width(), 0}, {0, size.height()}, {size.width(), size.height()}};
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const QPointF& c : corners) {
        const QPointF u = p.unitFromPlane(p.planeFromScreen(c));
        minX = std::min(minX, u.x());
        maxX = std::max(maxX, u.x());
        minY = std::min(minY, u.y());
        maxY = std::max(maxY, u.y());
    }
    // Dividing by the scale turns 64 screen points into unit lengths: at a scale of 6400 the
    // margin is 0.01.
    const double margin = 64.0 / p.scale();
    return QRectF(QPointF(minX - margin, minY - margin), QPointF(maxX + margin, maxY + margin));
}

// Plane points beyond nearY are behind the camera: cut lines there before projecting.
QPolygonF projectLine(const std::vector<QPointF>& unit, const Projection& p)
{
    QPolygonF out;
    out.reserve(qsizetype(unit.size()));
    // A flat camera needs no cut, so the points map one to one.
    if (!p.pitched()) {
        for (const QPointF& u : unit)
            out.append(p.screenFromUnit(u));
        return out;
    }
    const double nearY = p.nearPlaneY();
    QPointF prev;
    bool prevInside = false;
    for (std::size_t i = 0; i < unit.size(); ++i) {
        const QPointF cur = p.planeFromUnit(unit[i]);
        // A point exactly on the near plane counts as outside.
        const bool inside = cur.y() < nearY;
        // The segment crosses the near plane, so the crossing is added before the current point.
        // With nearY 10 and y going from 4 to 14, t is 6 / 10 = 0.6. The two ends lie on different
        // sides, so the divisor is not zero. The cut is made in the plane because perspective does
        // not keep proportions along a line.
        if (i > 0 && inside != prevInside) {
            const double t = (nearY - prev.y()) / (cur.y() - prev.y());
            out.append(p.screenFromPlane(prev + (cur - prev) * t));
        }
        if (inside)
            out.append(p.screenFromPlane(cur));
        prev = cur;
        prevInside = inside;
    }
    return out;
}

Qt::PenCapStyle capFrom(const QString& s)
{
    if (s == QLatin1String("round"))
        return Qt::RoundCap;
    if (s == QLatin1String("square"))
        return Qt::SquareCap;
    // An absent property arrives as an empty string and ends here too.
    return Qt::FlatCap;
}

Qt::PenJoinStyle joinFrom(const QString& s)
{
    if (s == QLatin1String("round"))
        return Qt::RoundJoin;
    if (s == QLatin1String("bevel"))
        return Qt::BevelJoin;
    return Qt::MiterJoin;
}

// A missing property, or a value that is not an array of two, means no offset. The result is in
// the property's own units; callers scale it by icon or text size.
QPointF offsetFor(const Expression* e, const EvaluationContext& c)
{
    if (!e)
        return {};
    const QJsonArray a = e->evaluate(c).toArray();
    return a.size() == 2 ? QPointF(a[0].toDouble(), a[1].toDouble()) : QPointF();
}

// Top-left of a box of this size whose anchor sits at the point.
QPointF anchored(const QPointF& at, QSizeF size, const QString& anchor)
{
    // Centred unless the anchor says otherwise. For a 20 by 10 box at (100, 50), an empty anchor
    // gives (90, 45), "top-left" gives (100, 50) and "bottom" gives (90, 40).
    double x = at.x() - size.width() / 2;
    double y = at.y() - size.height() / 2;
    // The horizontal side may come second, as in "top-left", hence contains here and startsWith
    // for the vertical side.
    if (anchor.contains(QLatin1String("left")))
        x = at.x();
    else if (anchor.contains(QLatin1String("right")))
        x = at.x() - size.width();
    if (anchor.startsWith(QLatin1String("top")))
        y = at.y();
    else if (anchor.startsWith(QLatin1String("bottom")))
        y = at.y() - size.height();
    return {x, y};
}

// Takes only weight and slant from the style's font name; the family stays that of the
// application's font. TextWidths relies on this for its key.
QFont fontFor(const Expression* e, const EvaluationContext& c, double size)
{
    QFont font = QGuiApplication::font();
    // Qt wants a pixel size above zero, so a size of 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    if (e) {
        const QJsonValue v = e->evaluate(c);
        // Of a list of fonts only the first name counts.
        const QString name = v.isArray() ? v.toArray().first().toString() : v.toString();
        // The search heeds case: "Semibold" does not contain "Bold" and so reaches the second
        // test.
        if (name.contains(QLatin1String("Bold")))
            font.setWeight(QFont::Bold);
        else if (name.contains(QLatin1String("Semibold")) || name.contains(QLatin1String("Medium")))
            font.setWeight(QFont::DemiBold);
        if (name.contains(QLatin1String("Italic")))
            font.setItalic(true);
    }
    return font;
}

// Clips a segment to a rectangle (Liang-Barsky); false when nothing of it is inside.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    // Points of the segment are a + d * t with t from 0 to 1; each edge of the rectangle narrows
    // that range. On false, a and b are left as they were.
    const QPointF d = b - a;
    double t0 = 0, t1 = 1;
    const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly outside it or not limited by
        // it. A segment of no length passes here four times and is kept if its point is inside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // Negative p means the segment enters across this edge, positive that it leaves. From
        // (-10, 5) to (30, 5) against a 20 by 10 rectangle at the origin, the left edge gives t0 =
        // 10 / 40 = 0.25 and the right edge t1 = 30 / 40 = 0.75, leaving (0, 5) to (20, 5).
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are measured from the old a, which the next line overwrites.
    const QPointF start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

// Whether polygon rings leave the rectangle bare: no edge reaches into it, and its centre (so all of
// it) is outside. An area whose box overlaps the view while its shape does not costs the rasteriser
// as much as one that covers the view.
bool coversNothingOf(const std::vector<QPolygonF>& rings, const QRectF& r)
{
    for (const QPolygonF& ring : rings) {
        for (qsizetype i = 0; i < ring.size(); ++i) {
            // Copies, as clipSegment moves its ends. The modulo below joins the last point to the
            // first, so the ring is tested as closed.
            QPointF a = ring[i];
            QPointF b = ring[(i + 1) % ring.size()];
            if (clipSegment(a, b, r))
                return false;
        }
    }
    return !HitGrid::insideRings(r.center(), rings);
}

// Where a symbol stands on a line: halfway along the longest of its segments that the view shows.
std::optional<QPointF> lineLabelPoint(const QPolygonF& line, const QRectF& view)
{
    std::optional<QPointF> best;
    double bestLength = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF a = line[i - 1], b = line[i];
        if (!clipSegment(a, b, view))
            continue;
        // Measured after clipping: a segment 500 long with 30 in view loses to one of 80 wholly in
        // view. The strict comparison keeps the earlier of equals and passes over segments that
        // merely touch the view.
        const double length = QLineF(a, b).length();
        if (length > bestLength) {
            bestLength = length;
            best = (a + b) / 2;
        }
    }
    return best;
}

// How far past the view's margin a feature's own points may lie and its drawing still reach into the
// view: half the widest line, a circle's radius with its stroke, in points.
constexpr double kFarthestReach = 256;

// The width of each text in each font, for as long as the application's font stands: a dense centre's
// labels say the same few prices again and again, frame after frame, and shaping one costs more than
// placing it. Views may be laid out on more than one thread (a render thread per window).
class TextWidths {
public:
    double width(const QFont& font, const QString& text)
    {
        const Key key{text, font.pixelSize(), font.weight(), font.italic()};
        if (const auto found = m_widths.constFind(key); found != m_widths.cend())
            return *found;
        // A full cache is emptied at once instead of tracking which entries are old; texts still
        // in use are measured again on their next call.
        if (m_widths.size() >= kCapacity)
            m_widths.clear();
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        m_widths.insert(key, width);
        return width;
    }
    // Forgets every width once the fonts the labels are made from are no longer the same.
    void use(const QFont& base)
    {
        // By its description only: a font kept to the thread's end would outlive the fonts' own caches.
        QString key = base.key();
        if (key == m_base)
            return;
        m_base = std::move(key);
        m_widths.clear();
    }

private:
    // Holds what fontFor varies on top of the base font. The family is missing because use()
    // clears the cache when the base changes; if fontFor starts to vary something else that
    // affects width, it has to be added here and to the hash.
    struct Key {
        QString text;
        int pixelSize;
        int weight;
        bool italic;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.text, key.pixelSize, key.weight, key.italic);
    }
    static constexpr qsizetype kCapacity = 4096;

    QString m_base;
    QHash<Key, double> m_widths;
};

// One cache for each thread, so no lock is needed, but each thread must call use() itself, as
// FrameLayout::build does.
thread_local TextWidths textWidths;

// A styled symbol waiting for placement. The overlap flags are evaluated along with the rest
// because the feature is no longer at hand when the grid is consulted.
struct SymbolCandidate {
    FramePrimitive item;
    bool iconOverlap = false;
    bool textOverlap = false;
};

// One builder serves all layers of a frame, so its buffers and its last icon and font carry over
// from layer to layer. It keeps references to the context and the style, which must outlive it.
class LayerBuilder {
public:
    LayerBuilder(const Context& context, const Style& style)
        : m_c(context)
        , m_style(style)
    {
    }

    FrameLayer build(const StyleLayer& layer, std::vector<SymbolCandidate>* symbols);

private:
    // A feature that passed the layer's filter.
    void addFeature(const StyleLayer& layer, const Feature& f, std::size_t identifierHash, FrameLayer& out,
                    std::vector<SymbolCandidate>* symbols);
    // Property lookups by name cost a string each; a layer asks for the same few many times.
    const Expression* lookup(const StyleLayer& l, const char* name)
    {
        // Compares addresses, not characters. Names must therefore be string literals; equal
        // literals at different addresses cost only a second lookup.
        for (const auto& [key, e] : m_props)
            if (key == name)
                return e;
        const Expression* e = l.expression(QLatin1String(name));
        // Null is remembered as well, so a property the layer lacks is also looked up once.
        m_props.emplace_back(name, e);
        return e;
    }
    double number(const StyleLayer& l, const char* name, const EvaluationContext& c, double fallback)
    {
        const Expression* e = lookup(l, name);
        return e ? e->evaluateNumber(c, fallback) : fallback;
    }
    QColor color(const StyleLayer& l, const char* name, const EvaluationContext& c, const QColor& fallback)
    {
        const Expression* e = lookup(l, name);
        return e ? e->evaluateColor(c, fallback) : fallback;
    }
    QString text(const StyleLayer& l, const char* name, const EvaluationContext& c)
    {
        const Expression* e = lookup(l, name);
        return e ? e->evaluateString(c) : QString();
    }
    bool flag(const StyleLayer& l, const char* name, const EvaluationContext& c)
    {
        const Expression* e = lookup(l, name);
        return e && e->evaluateBool(c);
    }

    // A font's line height, for the last font asked about: a layer's labels mostly share one.
    double lineHeight(const QFont& font)
    {
        if (!m_lastFont || font != *m_lastFont) {
            m_lastFont = font;
            m_lastLineHeight = QFontMetricsF(font).height();
        }
        return m_lastLineHeight;
    }

    const Context& m_c;
    const Style& m_style;
    std::optional<QFont> m_lastFont;
    double m_lastLineHeight = 0;
    // Holds features the source makes for the current query. A deque, because growing it at the
    // end leaves the addresses of earlier elements valid for the pointers in m_features.
    std::deque<Feature> m_made;
    std::vector<const Feature*> m_features;
    std::vector<std::pair<const char*, const Expression*>> m_props;
    QString m_lastIconName;
    const StyleImage* m_lastIcon = nullptr;
};

FrameLayer LayerBuilder::build(const StyleLayer& layer, std::vector<SymbolCandidate>* symbols)
{
    // The remembered expressions belong to the previous layer; kept, they would style this one.
    m_props.clear();
    FrameLayer out;
    out.layerId = layer.id();
    out.sourceId = layer.source();
    out.type = layer.type();
    // Background and location layers have no feature, so their expressions see only the zoom.
    const EvaluationContext none{m_c.zoom, nullptr, nullptr};
    if (layer.type() == LayerType::Background) {
        FramePrimitive p;
        p.color = color(layer, "background-color", none, Qt::black);
        p.opacity = number(layer, "background-opacity", none, 1);
        out.items.push_back(std::move(p));
        return out;
    }
    if (layer.type() == LayerType::LocationIndicator) {
        const QJsonArray location =
            lookup(layer, "location") ? lookup(layer, "location")->evaluate(none).toArray() : QJsonArray();
        if (location.size() < 2)
            return out;
        FramePrimitive p;
        // Latitude comes first here, unlike in GeoJSON positions, where longitude does.
        const LatLng at{location[0].toDouble(), location[1].toDouble()};
        const QPointF plane = m_c.projection.planeFromUnit(Projection::unitFromCoordinate(at));
        // At or beyond the near plane the point has no usable screen position, so the layer stays
        // empty.
        if (plane.y() >= m_c.projection.nearPlaneY())
            return out;
        p.point = m_c.projection.screenFromPlane(plane);
        const StyleImage* image = m_style.image(text(layer, "bearing-image", none));
        if (image && !image->image.isNull()) {
            p.icon = image->image;
            const QSizeF size = p.icon.deviceIndependentSize();
            p.iconRect = QRectF(p.point - QPointF(size.width() / 2, size.height() / 2), size);
            p.iconShown = true;
        }
        // The bearing is relative to north and the map may be turned: a bearing of 90 under a
        // camera bearing of 30 is drawn at 60.
        p.rotation = number(layer, "bearing", none, 0) - m_c.projection.camera().bearing;
        out.items.push_back(std::move(p));
        return out;
    }
    const GeoJsonSource* source = m_style.source(layer.source());
    if (!source)
        return out;
    // Cleared together, since m_features may point into m_made.
    m_made.clear();
    m_features.clear();
    // What lies farther from the view than the widest line or circle reaches is not drawn: it is left
    // out before it is projected or styled.
    const double reach = kFarthestReach / m_c.projection.scale();
    // The box already carries a margin of 64 points, so the query looks 64 + 256 = 320 points,
    // divided by the scale, past the visible bounds.
    source->featuresFor(m_c.unitBox.adjusted(-reach, -reach, reach, reach), m_c.zoom, m_features, m_made);
    if (layer.type() == LayerType::Symbol)
        symbols->reserve(m_features.size());
    else
        out.items.reserve(m_features.size());
    // The source's own features have their identifiers hashed once; the clusters made here have not.
    const std::vector<std::size_t>& hashes = source->identifierHashes();
    const Feature* first = source->features().data();
    const Feature* last = first + source->features().size();
    // Features may come from m_made instead of the source's array. std::less orders pointers into
    // unrelated arrays, which the plain operator does not promise.
    const std::less<const Feature*> before;
    // A filter that reads no zoom gives each of the source's features the same answer frame after frame.
    const Expression* filter = layer.filter() ? &*layer.filter() : nullptr;
    // One entry for each of the source's own features, in their order: negative is not yet known,
    // 0 is rejected, 1 is passed.
    std::vector<std::int8_t>* passes =
        filter && !filter->readsZoom() ? &source->filterResults(*filter) : nullptr;
    for (const Feature* f : m_features) {
        // Only for the source's own features is f - first a valid index, so both the remembered
        // answers and the hashes depend on this test.
        const bool own = !before(f, first) && before(f, last);
        if (filter) {
            const EvaluationContext c{m_c.zoom, &f->properties, &f->identifier};
            std::int8_t* known = own && passes ? &(*passes)[std::size_t(f - first)] : nullptr;
            if (known && *known < 0)
                *known = filter->evaluateBool(c) ? 1 : 0;
            // Made features, and filters that read the zoom, have no remembered answer and are
            // evaluated each time.
            if (known ? *known == 0 : !filter->evaluateBool(c))
                continue;
        }
        addFeature(layer, *f, own ? hashes[std::size_t(f - first)] : Feature::identifierHash(f->identifier),
                   out, symbols);
    }
    return out;
}

void LayerBuilder::addFeature(const StyleLayer& layer, const Feature& f, std::size_t identifierHash,
                              FrameLayer& out, std::vector<SymbolCandidate>* symbols)
{
    const EvaluationContext c{m_c.zoom, &f.properties, &f.identifier};
    const Geometry& g = f.geometry;
    // Also ensures that the parts[0] used below exists.
    if (g.type == GeometryType::Empty || g.parts.empty())
        return;
    FramePrimitive p;
    // Each case settles whether the feature can be seen before it evaluates colours, evaluating
    // first only the sizes that test needs. Symbols leave through their own return; the other
    // cases share the end of the method.
    switch (layer.type()) {
    case LayerType::Fill: {
        if (!g.isPolygon())
            return;
        QRectF bounds;
        for (const auto& ring : g.parts) {
            QPolygonF projected = projectLine(ring, m_c.projection);
            // Fewer than three points, possibly after the near plane cut, enclose no area.
            if (projected.size() < 3)
                continue;
            bounds = bounds.united(projected.boundingRect());
            p.paths.push_back(std::move(projected));
        }
        // The cheap box test runs first; the edge by edge test is left for shapes whose box does
        // meet the view.
        if (p.paths.empty() || !bounds.intersects(m_c.view) || coversNothingOf(p.paths, m_c.view))
            return;
        p.color = color(layer, "fill-color", c, Qt::black);
        p.opacity = number(layer, "fill-opacity", c, 1);
        // The fallback is an invalid colour, so a missing outline can be told from a black one.
        p.strokeColor = color(layer, "fill-outline-color", c, QColor());
        break;
    }
    case LayerType::Line: {
        // Polygons are accepted too: their rings are stroked as lines.
        if (!g.isLine() && !g.isPolygon())
            return;
        p.width = std::max(0.0, number(layer, "line-width", c, 1));
        QRectF bounds;
        for (const auto& part : g.parts) {
            QPolygonF projected = projectLine(part, m_c.projection);
            if (projected.size() < 2)
                continue;
            bounds = bounds.united(projected.boundingRect());
            p.paths.push_back(std::move(projected));
        }
        // A level or upright line has a box of no height or width, which QRectF says intersects
        // nothing; growing it by the width on each side mends that and covers the stroke.
        if (p.paths.empty() || !bounds.adjusted(-p.width, -p.width, p.width, p.width).intersects(m_c.view))
            return;
        p.color = color(layer, "line-color", c, Qt::black);
        p.opacity = number(layer, "line-opacity", c, 1);
        p.cap = capFrom(text(layer, "line-cap", c));
        p.join = joinFrom(text(layer, "line-join", c));
        if (const Expression* dash = lookup(layer, "line-dasharray")) {
            for (const QJsonValue& v : dash->evaluate(c).toArray())
                p.dash.append(std::max(0.01, v.toDouble()));
            // Dashes and gaps alternate, so Qt needs an even count: [3] becomes [3, 3].
            if (p.dash.size() % 2 == 1)
                p.dash.append(p.dash.last());
        }
        break;
    }
    case LayerType::Circle: {
        if (!g.isPoint())
            return;
        const QPointF plane = m_c.projection.planeFromUnit(g.parts[0][0]);
        if (plane.y() >= m_c.projection.nearPlaneY())
            return;
        p.point = m_c.projection.screenFromPlane(plane);
        p.radius = std::max(0.0, number(layer, "circle-radius", c, 5));
        p.strokeWidth = std::max(0.0, number(layer, "circle-stroke-width", c, 0));
        // With a radius of 5 and a stroke of 2, a centre up to 7 points outside the view still
        // counts.
        const double reach = p.radius + p.strokeWidth;
        if (!m_c.view.adjusted(-reach, -reach, reach, reach).contains(p.point))
            return;
        p.color = color(layer, "circle-color", c, Qt::black);
        p.opacity = number(layer, "circle-opacity", c, 1);
        p.strokeColor = color(layer, "circle-stroke-color", c, Qt::black);
        break;
    }
    case LayerType::Symbol: {
        std::optional<QPointF> at;
        if (g.isPoint()) {
            const QPointF plane = m_c.projection.planeFromUnit(g.parts[0][0]);
            if (plane.y() < m_c.projection.nearPlaneY())
                at = m_c.projection.screenFromPlane(plane);
        } else if (g.isLine()) {
            // The view reaches 32 points past the screen, so taking 40 off each side keeps the
            // label point at least 8 points inside it. Only the first part of the geometry is
            // considered.
            at = lineLabelPoint(projectLine(g.parts[0], m_c.projection), m_c.view.adjusted(40, 40, -40, -40));
        }
        if (!at || !m_c.view.contains(*at))
            return;
        p.point = *at;
        const QString iconName = text(layer, "icon-image", c);
        // Symbols of one layer mostly share a handful of icons: skip the lookup when it repeats.
        if (iconName != m_lastIconName) {
            m_lastIconName = iconName;
            m_lastIcon = iconName.isEmpty() ? nullptr : m_style.image(iconName);
        }
        const StyleImage* image = m_lastIcon;
        if (image && !image->image.isNull()) {
            const double scale = number(layer, "icon-size", c, 1);
            // Pictures made for a denser screen cover fewer points than they have pixels.
            const QSizeF size = image->image.deviceIndependentSize() * scale;
            // The offset grows with icon-size, as the picture does.
            const QPointF offset = offsetFor(lookup(layer, "icon-offset"), c) * scale;
            p.icon = image->image;
            p.iconRect = QRectF(anchored(*at + offset, size, text(layer, "icon-anchor", c)), size);
            p.iconShown = true;
        }
        p.text = text(layer, "text-field", c);
        if (!p.text.isEmpty()) {
            const double size = number(layer, "text-size", c, 16);
            p.font = fontFor(lookup(layer, "text-font"), c, size);
            // Text offsets are multiples of the text size: 1.5 at size 16 moves the label by 24
            // points.
            const QPointF offset = offsetFor(lookup(layer, "text-offset"), c) * size;
            const QSizeF box(textWidths.width(*p.font, p.text), lineHeight(*p.font));
            p.textRect = QRectF(anchored(*at + offset, box, QString()), box);
            p.color = color(layer, "text-color", c, Qt::black);
            p.textShown = true;
        }
        if (!p.iconShown && !p.textShown)
            return;
        p.identifier = f.identifier;
        p.identifierHash = identifierHash;
        p.properties = f.properties;
        // Goes to the candidates, not to the layer's items: whether it is shown depends on the
        // layers above, which are not built yet.
        symbols->push_back(
            {std::move(p), flag(layer, "icon-allow-overlap", c), flag(layer, "text-allow-overlap", c)});
        return;
    }
    default:
        return;
    }
    p.identifier = f.identifier;
    p.identifierHash = identifierHash;
    p.properties = f.properties;
    out.items.push_back(std::move(p));
}

} // namespace

FrameLayout FrameLayout::build(const Style& style, const Projection& projection, std::size_t firstLayer,
                               std::size_t endLayer)
{
    FrameLayout frame;
    const QSizeF size = projection.viewport();
    frame.m_viewport = size;
    // The view is the screen grown by 32 points on each side, hence 64 more in width and height.
    const Context context{projection, QRectF(QPointF(-32, -32), size + QSizeF(64, 64)),
                          visibleUnitBox(projection), projection.camera().zoom};
    LayerBuilder builder(context, style);
    textWidths.use(QGuiApplication::font());

    // Symbols of higher layers claim their place first.
    std::vector<std::vector<SymbolCandidate>> candidates(style.layers().size());
    for (std::size_t i = 0; i < style.layers().size(); ++i) {
        const StyleLayer& layer = style.layers()[i];
        // The zoom range includes its minimum and excludes its maximum: a layer from 5 to 10 shows
        // at 5 but not at 10.
        if (!layer.isVisible() || context.zoom < layer.minZoom() || context.zoom >= layer.maxZoom() ||
            i < firstLayer || i >= endLayer) {
            frame.layers.push_back(FrameLayer{layer.id(), layer.source(), layer.type(), {}});
            continue;
        }
        frame.layers.push_back(builder.build(layer, &candidates[i]));
    }
    CollisionGrid grid(size);
    for (std::size_t i = style.layers().size(); i-- > 0;) {
        frame.layers[i].items.reserve(candidates[i].size());
        // Within a layer, earlier features claim their place before later ones.
        for (SymbolCandidate& s : candidates[i]) {
            FramePrimitive& p = s.item;
            if (p.iconShown && !s.iconOverlap && grid.collides(p.iconRect))
                continue; // the symbol goes with its icon
            // A label that collides is dropped alone; its icon stays.
            if (p.textShown && !s.textOverlap && grid.collides(p.textRect))
                p.textShown = false;
            if (!p.iconShown && !p.textShown)
                continue;
            // Inserted only after both tests, or a label would collide with its own icon. Symbols
            // allowed to overlap are inserted too and so still block others.
            if (p.iconShown)
                grid.insert(p.iconRect);
            if (p.textShown)
                grid.insert(p.textRect);
            frame.layers[i].items.push_back(std::move(p));
        }
    }
    return frame;
}

std::vector<FrameLayout::Hit> FrameLayout::hitsAt(QPointF point, double tolerance) const
{
    std::vector<Hit> out;
    // Returning true keeps the visit going, so all hits are collected. Each Hit has its own
    // strings and properties and does not point into the frame.
    visitHitsAt(point, tolerance, [&](const HitGrid::Entry& hit) {
        const FrameLayer& layer = layers[hit.layer];
        const FramePrimitive& item = layer.items[hit.item];
        out.push_back({layer.layerId, layer.sourceId, item.identifier, item.properties});
        return true;
    });
    return out;
}

const HitGrid* FrameLayout::hitGrid() const
{
    // The first query returns null, which makes visitHitsAt scan all items; the second builds the
    // grid. Its entries name layers and items by index, so the layers must not change afterwards.
    if (!m_hitGrid && ++m_queries > 1)
        m_hitGrid = std::make_shared<const HitGrid>(layers, m_viewport);
    return m_hitGrid.get();
}

} // namespace mapkit
