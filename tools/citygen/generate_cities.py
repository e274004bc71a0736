#!/usr/bin/env python3
"""Makes the sample cities, one place per city, from one small description each (tools/citygen/*.toml).

Out come two views of the same streets, water and parks:

  resources/styles/reference-city.geojson         what the bundled map styles draw under the app's own
                                                  layers (every city in one file);
  tools/sample-backend/data/cities/<city>.json    what the sample backend serves from: the street graph
                                                  it routes journeys on, every line's path with its
                                                  stops, the car parks and the kerbside stretches.

So a stop, a car park, a kerbside stretch or a journey the backend serves lies on a street the map draws,
and the ferry on its water. Run it by hand after editing a description and commit what it writes;
`--check` writes nothing and fails when a committed file differs (the tests run it).

A description places everything on the city's grid: [x, y] is x grid steps east and y steps north of
the centre, before the grid is turned. Geometry is worked out in metres on a plane around the centre
and turned into degrees by one affine map, so straight streets stay straight in both views. Nothing
here depends on the machine: no clock, no hash order, its own random sequence.
"""

import argparse
import heapq
import json
import math
import sys
import tomllib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DESCRIPTIONS = Path(__file__).resolve().parent
STYLE_DATA = Path("resources/styles/reference-city.geojson")
BACKEND_DATA = Path("tools/sample-backend/data/cities")

EARTH_RADIUS = 6371008.8  # the sample backend's sphere
KINDS = ("train", "regional", "tram", "bus", "night_bus", "ferry")
CLASSES = ("major", "minor")
MERGE = 0.01  # metres: points closer than this are one node


class DescriptionError(Exception):
    pass


class SampleRandom:
    """splitmix64, as the sample backend draws its numbers."""

    MASK = (1 << 64) - 1

    def __init__(self, seed):
        self.state = seed & self.MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & self.MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & self.MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & self.MASK
        return z ^ (z >> 31)

    def unit(self):
        return (self.next() >> 11) * (1.0 / 9007199254740992.0)

    def below(self, bound):
        return self.next() % bound


# --- Plane geometry, in metres east and north of the centre ---------------------------------------


def distance(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def project_on_segment(p, a, b):
    """(t, distance) of the point of segment a-b nearest to p."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return t, distance(p, lerp(a, b, t))


def segment_crossing(a, b, c, d):
    """Parameters (t, u) where segments a-b and c-d meet, ends included; None when they do not."""
    r = (b[0] - a[0], b[1] - a[1])
    s = (d[0] - c[0], d[1] - c[1])
    denominator = r[0] * s[1] - r[1] * s[0]
    if abs(denominator) < 1e-9:
        return None  # parallel: streets that overlap are a description error caught elsewhere
    q = (c[0] - a[0], c[1] - a[1])
    t = (q[0] * s[1] - q[1] * s[0]) / denominator
    u = (q[0] * r[1] - q[1] * r[0]) / denominator
    slack_t = MERGE / math.hypot(*r)
    slack_u = MERGE / math.hypot(*s)
    if -slack_t <= t <= 1 + slack_t and -slack_u <= u <= 1 + slack_u:
        return min(1.0, max(0.0, t)), min(1.0, max(0.0, u))
    return None


def inside(p, ring):
    """Whether p lies inside the polygon ring (even-odd rule)."""
    x, y = p
    result = False
    j = len(ring) - 1
    for i in range(len(ring)):
        xi, yi = ring[i]
        xj, yj = ring[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def path_length(points):
    return sum(distance(points[i - 1], points[i]) for i in range(1, len(points)))


# --- The description ---------------------------------------------------------------------------


def number_pair(value, where):
    if (not isinstance(value, list) or len(value) != 2
            or not all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value)):
        raise DescriptionError(f"{where}: expected [x, y], not {value!r}")
    return float(value[0]), float(value[1])


def require(table, key, kind, where):
    if key not in table:
        raise DescriptionError(f"{where}: missing {key!r}")
    value = table[key]
    if kind is float and isinstance(value, int) and not isinstance(value, bool):
        value = float(value)
    if not isinstance(value, kind) or isinstance(value, bool) != (kind is bool):
        raise DescriptionError(f"{where}: {key!r} must be {kind.__name__}, not {value!r}")
    return value


# The keys each table may hold: a misspelt or misplaced key would otherwise be dropped without a word
# (a key written after a [[table]] header belongs to that table in TOML).
KEYS = {
    "city": {"city", "centre", "spacing", "turn", "rows", "columns", "bike_lanes", "street", "water", "hill",
             "park", "cycleway", "line", "car_parks", "kerbs"},
    "street": {"name", "class", "path", "pier"},
    "water": {"class", "name", "shape"},
    "hill": {"name", "at", "height", "radius"},
    "park": {"name", "box"},
    "cycleway": {"name", "path"},
    "line": {"kind", "name", "colour", "headway", "between", "via", "anchor", "spacing"},
    "ferry": {"kind", "name", "colour", "headway", "between", "path", "wharves"},
    "car_parks": {"count", "nearest", "farthest", "seed"},
    "kerbs": {"count", "within", "seed"},
}


def known_keys(table, kind, where):
    if not isinstance(table, dict):
        raise DescriptionError(f"{where}: expected a table, not {table!r}")
    unknown = sorted(set(table) - KEYS[kind])
    if unknown:
        raise DescriptionError(f"{where}: unknown key {unknown[0]!r}")


class Street:
    def __init__(self, name, klass, points, pier=False):
        self.name = name
        self.klass = klass
        self.points = points  # metres, as described
        self.pier = pier
        self.nodes = []  # node ids in order, once the graph is made


class City:
    def __init__(self, description, source="description"):
        self.source = source
        d = description
        known_keys(d, "city", source)
        for kind in ("street", "water", "hill", "park", "cycleway", "line"):
            for i, table in enumerate(d.get(kind, [])):
                name = table.get("name") if isinstance(table, dict) else None
                known_keys(table, "ferry" if kind == "line" and table.get("kind") == "ferry" else kind,
                           f"{source}: {kind} {name or i + 1}")
        for kind in ("car_parks", "kerbs"):
            if kind in d:
                known_keys(d[kind], kind, f"{source}: {kind}")
        self.name = require(d, "city", str, source)
        centre = require(d, "centre", list, source)
        if len(centre) != 2 or not all(isinstance(v, (int, float)) for v in centre):
            raise DescriptionError(f"{source}: centre must be [latitude, longitude]")
        self.centre = (float(centre[0]), float(centre[1]))
        self.spacing = require(d, "spacing", float, source)
        turn = math.radians(require(d, "turn", float, source))
        self.cos_turn, self.sin_turn = math.cos(turn), math.sin(turn)
        self.metres_per_lat = EARTH_RADIUS * math.pi / 180
        self.metres_per_lon = self.metres_per_lat * math.cos(math.radians(self.centre[0]))

        self.streets = []
        self.read_streets(d)
        self.water = []  # (class, name, ring in metres)
        for i, w in enumerate(d.get("water", [])):
            where = f"{source}: water {i + 1}"
            klass = require(w, "class", str, where)
            if klass not in ("river", "sea"):
                raise DescriptionError(f"{where}: class must be river or sea")
            ring = [self.at(number_pair(p, where)) for p in require(w, "shape", list, where)]
            if len(ring) < 3:
                raise DescriptionError(f"{where}: a shape needs three corners")
            self.water.append((klass, w.get("name"), ring))
        self.parks = []
        for i, p in enumerate(d.get("park", [])):
            where = f"{source}: park {p.get('name', i + 1)}"
            box = require(p, "box", list, where)
            if len(box) != 4:
                raise DescriptionError(f"{where}: box is [west, south, east, north]")
            w, s, e, n = (float(v) for v in box)
            self.parks.append((p.get("name"), [self.at(c) for c in ((w, s), (e, s), (e, n), (w, n))]))
        self.cycleways = []
        for i, c in enumerate(d.get("cycleway", [])):
            where = f"{source}: cycleway {i + 1}"
            path = [self.at(number_pair(p, where)) for p in require(c, "path", list, where)]
            self.cycleways.append((c.get("name"), path))
        self.hills = []  # (name, top in metres, height, radius in metres)
        for i, h in enumerate(d.get("hill", [])):
            where = f"{self.source}: hill {h.get('name', i + 1)}"
            self.hills.append((h.get("name"), self.at(number_pair(require(h, "at", list, where), where)),
                               require(h, "height", float, where), require(h, "radius", float, where) * self.spacing))
        self.bike_lanes = d.get("bike_lanes", [])
        for name in self.bike_lanes:
            if not any(s.name == name for s in self.streets):
                raise DescriptionError(f"{source}: bike lane on {name!r}, which is no street")

        self.make_graph()
        self.check_joined()
        self.lines = [self.read_line(line, i) for i, line in enumerate(d.get("line", []))]
        self.car_parks = self.place_car_parks(d.get("car_parks", {}))
        self.kerbs = self.place_kerbs(d.get("kerbs", {}))

    # Grid steps to metres, and metres to degrees.
    def at(self, grid):
        x, y = grid[0] * self.spacing, grid[1] * self.spacing
        return (x * self.cos_turn - y * self.sin_turn, x * self.sin_turn + y * self.cos_turn)

    def degrees(self, p, decimals):
        lat = self.centre[0] + p[1] / self.metres_per_lat
        lon = self.centre[1] + p[0] / self.metres_per_lon
        return [round(lon, decimals), round(lat, decimals)]

    def in_water(self, p):
        return any(inside(p, ring) for _, _, ring in self.water)

    def read_streets(self, d):
        for axis in ("rows", "columns"):
            for entry in d.get(axis, []):
                where = f"{self.source}: {axis} {entry!r}"
                if (not isinstance(entry, list) or len(entry) != 5 or not isinstance(entry[1], str)
                        or not isinstance(entry[2], str)
                        or not all(isinstance(entry[i], (int, float)) for i in (0, 3, 4))):
                    raise DescriptionError(f"{where}: expected [line, name, class, from, to]")
                line, name, klass, start, end = entry
                ends = [(start, line), (end, line)] if axis == "rows" else [(line, start), (line, end)]
                self.add_street(name, klass, [self.at(e) for e in ends], False, where)
        for i, s in enumerate(d.get("street", [])):
            where = f"{self.source}: street {s.get('name', i + 1)}"
            path = [self.at(number_pair(p, where)) for p in require(s, "path", list, where)]
            self.add_street(require(s, "name", str, where), require(s, "class", str, where), path,
                            s.get("pier", False) is True, where)

    def add_street(self, name, klass, points, pier, where):
        if klass not in CLASSES:
            raise DescriptionError(f"{where}: class must be one of {', '.join(CLASSES)}")
        if len(points) < 2 or any(distance(points[i - 1], points[i]) < 1 for i in range(1, len(points))):
            raise DescriptionError(f"{where}: a street needs two distinct points or more")
        self.streets.append(Street(name, klass, points, pier))

    # --- The street graph: every crossing of two streets is a node of both ---

    def node(self, p):
        key = (round(p[0] / MERGE), round(p[1] / MERGE))
        found = self.node_keys.get(key)
        if found is None:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    found = self.node_keys.get((key[0] + dx, key[1] + dy))
                    if found is not None and distance(self.nodes[found], p) < MERGE:
                        return found
            found = len(self.nodes)
            self.nodes.append(p)
            self.node_keys[key] = found
        return found

    def make_graph(self):
        self.nodes = []
        self.node_keys = {}
        cuts = [[[] for _ in range(len(s.points) - 1)] for s in self.streets]
        segments = [(si, k, s.points[k], s.points[k + 1])
                    for si, s in enumerate(self.streets) for k in range(len(s.points) - 1)]
        for i in range(len(segments)):
            si, k, a, b = segments[i]
            for j in range(i + 1, len(segments)):
                sj, m, c, e = segments[j]
                if si == sj:
                    continue
                if (max(a[0], b[0]) < min(c[0], e[0]) - 1 or max(c[0], e[0]) < min(a[0], b[0]) - 1
                        or max(a[1], b[1]) < min(c[1], e[1]) - 1 or max(c[1], e[1]) < min(a[1], b[1]) - 1):
                    continue
                crossing = segment_crossing(a, b, c, e)
                if crossing:
                    t, u = crossing
                    cuts[si][k].append(t)
                    cuts[sj][m].append(u)
        for si, street in enumerate(self.streets):
            ids = []
            for k in range(len(street.points) - 1):
                a, b = street.points[k], street.points[k + 1]
                for t in [0.0] + sorted(cuts[si][k]) + [1.0]:
                    n = self.node(lerp(a, b, t))
                    if not ids or ids[-1] != n:
                        ids.append(n)
            street.nodes = ids

    def check_joined(self):
        """Every street is reachable from every other: a journey can reach any street."""
        links = {}
        for street in self.streets:
            for a, b in zip(street.nodes, street.nodes[1:]):
                links.setdefault(a, []).append(b)
                links.setdefault(b, []).append(a)
        if not self.streets:
            raise DescriptionError(f"{self.source}: no streets")
        reached = {self.streets[0].nodes[0]}
        waiting = [self.streets[0].nodes[0]]
        while waiting:
            for n in links.get(waiting.pop(), []):
                if n not in reached:
                    reached.add(n)
                    waiting.append(n)
        for street in self.streets:
            if street.nodes[0] not in reached:
                raise DescriptionError(f"{self.source}: {street.name} is joined to none of the other streets")

    def split(self, m, n, p):
        """The node at p, on the stretch between neighbouring nodes m and n; made when new."""
        for end in (m, n):
            if distance(self.nodes[end], p) < MERGE:
                return end
        made = self.node(p)
        # Every street along this stretch gets the node, so streets that share it stay joined.
        for street in self.streets:
            for i in range(len(street.nodes) - 1):
                if {street.nodes[i], street.nodes[i + 1]} == {m, n}:
                    street.nodes.insert(i + 1, made)
                    break
        return made

    def streets_joining(self, m, n):
        for street in self.streets:
            if m in street.nodes and n in street.nodes:
                i, j = street.nodes.index(m), street.nodes.index(n)
                yield street, (street.nodes[i:j + 1] if i <= j else street.nodes[j:i + 1][::-1])

    def grid_node(self, grid, where):
        p = self.at(grid)
        for street in self.streets:
            for i in range(len(street.nodes) - 1):
                a, b = self.nodes[street.nodes[i]], self.nodes[street.nodes[i + 1]]
                t, off = project_on_segment(p, a, b)
                if off < MERGE * 10:
                    return self.split(street.nodes[i], street.nodes[i + 1], lerp(a, b, t))
        raise DescriptionError(f"{where}: {list(grid)} is on no street")

    # --- Lines ---

    def read_line(self, line, index):
        where = f"{self.source}: line {index + 1} ({line.get('name') or line.get('kind')})"
        kind = require(line, "kind", str, where)
        if kind not in KINDS:
            raise DescriptionError(f"{where}: kind must be one of {', '.join(KINDS)}")
        out = {
            "kind": kind,
            "name": line.get("name", ""),
            "colour": require(line, "colour", str, where),
            "headway": require(line, "headway", int, where),
            "between": require(line, "between", int, where),
        }
        if kind == "ferry":
            path = [self.at(number_pair(p, where)) for p in require(line, "path", list, where)]
            stops = require(line, "wharves", list, where)
            if len(stops) < 2 or stops != sorted(set(stops)) or stops[0] != 0 or stops[-1] != len(path) - 1:
                raise DescriptionError(f"{where}: wharves must be rising path indexes from the first to the last")
            for i in range(1, len(path)):
                steps = max(1, int(distance(path[i - 1], path[i]) / 10))
                for s in range(steps + 1):
                    if not self.in_water(lerp(path[i - 1], path[i], s / steps)):
                        raise DescriptionError(f"{where}: the ferry leaves the water between path points {i - 1} and {i}")
            for w in stops:
                if self.wharf_node(path[w]) is None:
                    raise DescriptionError(f"{where}: wharf {list(path[w])} is not the end of a pier")
            out["path"], out["stops"] = path, stops
            return out

        via = [self.grid_node(number_pair(p, where), where) for p in require(line, "via", list, where)]
        nodes = [via[0]]
        for m, n in zip(via, via[1:]):
            joined = next(self.streets_joining(m, n), None)
            if joined is None:
                raise DescriptionError(f"{where}: no one street joins {self.grid_of(m)} and {self.grid_of(n)}")
            nodes += joined[1][1:]
        anchor = self.grid_node(number_pair(line.get("anchor", line["via"][0]), where), where)
        # The anchor may have split a segment of the path: walk the streets again.
        nodes = self.refresh_path(nodes)
        if anchor not in nodes:
            raise DescriptionError(f"{where}: the anchor is not on the line")
        spacing = require(line, "spacing", float, where)
        points = [self.nodes[n] for n in nodes]
        along = [0.0]
        for i in range(1, len(points)):
            along.append(along[-1] + distance(points[i - 1], points[i]))
        start = along[nodes.index(anchor)]
        wanted = []
        k = -math.floor(start / spacing + 1e-9)
        while start + k * spacing <= along[-1] + 1e-6:
            wanted.append(start + k * spacing)
            k += 1
        stop_nodes = []
        for target in wanted:
            i = max(0, min(len(points) - 2, next(j for j in range(1, len(points)) if along[j] >= target - 1e-6) - 1))
            t = 0 if along[i + 1] == along[i] else (target - along[i]) / (along[i + 1] - along[i])
            p = lerp(points[i], points[i + 1], min(1.0, max(0.0, t)))
            if self.in_water(p):
                continue  # no stop on a bridge
            stop_nodes.append(self.split(nodes[i], nodes[i + 1], p))
            nodes = self.refresh_path(nodes)
            points = [self.nodes[n] for n in nodes]
            along = [0.0]
            for j in range(1, len(points)):
                along.append(along[-1] + distance(points[j - 1], points[j]))
        if len(stop_nodes) < 2:
            raise DescriptionError(f"{where}: a line needs two stops or more")
        first, last = nodes.index(stop_nodes[0]), nodes.index(stop_nodes[-1])
        nodes = nodes[first:last + 1]
        out["path"] = [self.nodes[n] for n in nodes]
        out["stops"] = [nodes.index(n) for n in stop_nodes]
        return out

    def refresh_path(self, nodes):
        """The path through the same nodes, with every node streets have gained in between."""
        out = [nodes[0]]
        for m, n in zip(nodes, nodes[1:]):
            out += next(self.streets_joining(m, n))[1][1:]
        return out

    def grid_of(self, n):
        x, y = self.nodes[n]
        gx = (x * self.cos_turn + y * self.sin_turn) / self.spacing
        gy = (-x * self.sin_turn + y * self.cos_turn) / self.spacing
        return [round(gx, 2), round(gy, 2)]

    def wharf_node(self, p):
        for street in self.streets:
            if street.pier and self.in_water(p):
                for end in (street.nodes[0], street.nodes[-1]):
                    if distance(self.nodes[end], p) < MERGE * 10:
                        return end
        return None

    # --- Car parks and kerbside stretches, drawn from the city's own sequence ---

    def nearest_on_street(self, p, usable):
        best = None
        for street in self.streets:
            if not usable(street):
                continue
            for i in range(len(street.nodes) - 1):
                a, b = self.nodes[street.nodes[i]], self.nodes[street.nodes[i + 1]]
                t, off = project_on_segment(p, a, b)
                if best is None or off < best[0] - 1e-9:
                    best = (off, street, lerp(a, b, t))
        return best

    def place_car_parks(self, rules):
        if not rules:
            return []
        where = f"{self.source}: car_parks"
        count = require(rules, "count", int, where)
        nearest, farthest = require(rules, "nearest", float, where), require(rules, "farthest", float, where)
        random = SampleRandom(require(rules, "seed", int, where))
        parks = []
        for _ in range(count * 200):
            if len(parks) == count:
                break
            radius = nearest + (farthest - nearest) * random.unit()
            bearing = 2 * math.pi * random.unit()
            wanted = (radius * math.sin(bearing), radius * math.cos(bearing))
            found = self.nearest_on_street(wanted, lambda s: not s.pier)
            if found is None:
                break
            p = found[2]
            if self.in_water(p) or any(distance(p, q) < 150 for q in parks) or distance(p, (0, 0)) > farthest:
                continue
            parks.append(p)
        if len(parks) < count:
            raise DescriptionError(f"{where}: room for only {len(parks)} of {count} car parks")
        return parks

    def place_kerbs(self, rules):
        if not rules:
            return []
        where = f"{self.source}: kerbs"
        count = require(rules, "count", int, where)
        within = require(rules, "within", float, where) * self.spacing
        random = SampleRandom(require(rules, "seed", int, where))
        kerbs = []
        streets = [s for s in self.streets if not s.pier]
        for _ in range(count * 200):
            if len(kerbs) == count:
                break
            street = streets[random.below(len(streets))]
            points = [self.nodes[n] for n in street.nodes]
            total = path_length(points)
            area = len(kerbs) % 7 == 6  # a parking area rather than a kerb: a strip beside the street
            length = 40.0 if area else 80.0 + random.below(120)
            if total < length + 60.0:
                continue
            begin = 30.0 + (total - length - 60.0) * random.unit()
            stretch = self.cut(points, begin, begin + length)
            if any(self.in_water(p) or distance(p, (0, 0)) > within for p in stretch):
                continue
            if any(distance(lerp(stretch[0], stretch[-1], 0.5), lerp(k["line"][0], k["line"][-1], 0.5)) < 120
                   for k in kerbs):
                continue
            kerb = {"street": self.streets.index(street), "line": stretch}
            if area:
                a, b = stretch[0], stretch[-1]
                side = ((b[1] - a[1]) / length * 8, -(b[0] - a[0]) / length * 8)  # 8 m to the right
                kerb["area"] = [a, b, (b[0] + side[0], b[1] + side[1]), (a[0] + side[0], a[1] + side[1]), a]
            kerbs.append(kerb)
        if len(kerbs) < count:
            raise DescriptionError(f"{where}: room for only {len(kerbs)} of {count} stretches")
        return kerbs

    @staticmethod
    def cut(points, begin, end):
        """The part of a polyline from `begin` to `end` metres along it."""
        out = []
        along = 0.0
        for i in range(1, len(points)):
            a, b = points[i - 1], points[i]
            length = distance(a, b)
            if along + length >= begin and along <= end:
                t0 = max(0.0, (begin - along) / length)
                t1 = min(1.0, (end - along) / length)
                if not out:
                    out.append(lerp(a, b, t0))
                out.append(lerp(a, b, t1))
            along += length
        return out

    # --- Output ---

    def style_features(self):
        features = []

        def feature(properties, kind, coordinates):
            features.append({"type": "Feature", "properties": properties,
                             "geometry": {"type": kind, "coordinates": coordinates}})

        def line(points):
            return [self.degrees(p, 6) for p in points]

        def polygon(ring):
            closed = ring if ring[0] == ring[-1] else ring + [ring[0]]
            return [[line(closed)]]

        for klass, name, ring in self.water:
            feature({"class": klass, **({"name": name} if name else {})}, "MultiPolygon", polygon(ring))
        for name, ring in self.parks:
            feature({"class": "park", **({"name": name} if name else {})}, "MultiPolygon", polygon(ring))
        # A street's every node, stops included: the map labels a street in the middle of its longest
        # stretch in view, which is then a whole block between crossings, clear of the stop markers.
        for street in self.streets:
            feature({"class": street.klass, "name": street.name}, "LineString",
                    line([self.nodes[n] for n in street.nodes]))
        for name, path in self.cycleways:
            feature({"class": "cycleway", **({"name": name} if name else {})}, "LineString", line(path))
        for street in self.streets:
            if street.name in self.bike_lanes:
                feature({"class": "bike-lane"}, "LineString", line(street.points))
        return features

    def backend_plan(self):
        def at(p):
            lon, lat = self.degrees(p, 7)
            return [lat, lon]

        used = sorted({n for s in self.streets for n in s.nodes})
        renumber = {n: i for i, n in enumerate(used)}
        streets = []
        for s in self.streets:
            entry = {"name": s.name, "class": s.klass, "nodes": [renumber[n] for n in s.nodes]}
            if s.pier:
                entry["pier"] = True
            streets.append(entry)
        lines = []
        for line in self.lines:
            lines.append({"kind": line["kind"], "name": line["name"], "colour": line["colour"],
                          "headway": line["headway"], "between": line["between"],
                          "path": [at(p) for p in line["path"]], "stops": line["stops"]})
        kerbs = []
        for k in self.kerbs:
            entry = {"street": k["street"], "line": [at(p) for p in k["line"]]}
            if "area" in k:
                entry["area"] = [at(p) for p in k["area"]]
            kerbs.append(entry)
        return {
            "city": self.name,
            "centre": list(self.centre),
            "nodes": [at(self.nodes[n]) for n in used],
            "streets": streets,
            "water": [[at(p) for p in ring] for _, _, ring in self.water],
            "hills": [at(top) + [height, round(radius, 1)] for _, top, height, radius in self.hills],
            "lines": lines,
            "carParks": [at(p) for p in self.car_parks],
            "kerbs": kerbs,
        }


def listing(items):
    """A JSON array written one item a line, so a changed street shows as a changed line."""
    return "[\n" + ",\n".join(json.dumps(i, ensure_ascii=False, separators=(",", ":")) for i in items) + "\n]"


def style_text(cities):
    features = [f for city in cities for f in city.style_features()]
    return '{"type":"FeatureCollection","features":' + listing(features) + "}\n"


def plan_text(city):
    plan = city.backend_plan()
    parts = []
    for key, value in plan.items():
        text = listing(value) if isinstance(value, list) and value and isinstance(value[0], (list, dict)) \
            else json.dumps(value, ensure_ascii=False, separators=(",", ":"))
        parts.append(json.dumps(key) + ":" + text)
    return "{\n" + ",\n".join(parts) + "\n}\n"


def read_cities(paths):
    cities = []
    for path in sorted(paths):
        try:
            description = tomllib.loads(Path(path).read_text(encoding="utf-8"))
        except (OSError, tomllib.TOMLDecodeError) as error:
            raise DescriptionError(f"{path}: {error}")
        cities.append(City(description, Path(path).name))
    names = [c.name for c in cities]
    if len(set(names)) != len(names):
        raise DescriptionError("two descriptions name the same city")
    return cities


def outputs(cities):
    files = {STYLE_DATA: style_text(cities)}
    for city in cities:
        files[BACKEND_DATA / f"{city.name}.json"] = plan_text(city)
    return files


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("descriptions", nargs="*", type=Path,
                        help="city descriptions (default: every tools/citygen/*.toml)")
    parser.add_argument("--root", type=Path, default=ROOT, help="where the outputs go (default: the source tree)")
    parser.add_argument("--check", action="store_true", help="write nothing; fail when an output differs")
    args = parser.parse_args(argv)
    try:
        cities = read_cities(args.descriptions or DESCRIPTIONS.glob("*.toml"))
    except DescriptionError as error:
        print(f"generate_cities: {error}", file=sys.stderr)
        return 2
    stale = []
    for relative, text in outputs(cities).items():
        path = args.root / relative
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if args.check:
            stale.append(str(relative))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print(f"generate_cities: wrote {relative}")
    if stale:
        print("generate_cities: out of date (run tools/citygen/generate_cities.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
