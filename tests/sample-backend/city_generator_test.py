#!/usr/bin/env python3
"""The city generator: the committed map data and plans are what the descriptions make; lines run along
the streets with their stops where the description puts them and none on a bridge; the ferry stays on
the water; descriptions that break those rules are refused, naming the fault, and nothing is written."""

import json
import math
import subprocess
import sys
import tempfile
import tomllib
import unittest
from pathlib import Path

GENERATOR = Path(__file__).resolve().parents[2] / "tools" / "citygen" / "generate_cities.py"
EARTH_RADIUS = 6371008.8
CENTRE = (-37.8, 144.9)

# A town of three streets each way at 100 m, a river across its south with two bridges, a tram along
# the main street, a bus across the river, a ferry between two piers.
TOWN = """
city = "testtown"
centre = [-37.8, 144.9]
spacing = 100
turn = 0
rows = [
  [1, "North Lane", "minor", -3, 3],
  [0, "Main Street", "major", -3, 3],
  [-2, "South Road", "major", -3, 3],
]
columns = [
  [0, "Cross Street", "major", -2, 1],
  [2, "East Lane", "minor", -2, 1],
]
bike_lanes = ["North Lane"]

[[street]]
name = "Mill Pier"
class = "minor"
pier = true
path = [[-2, 0], [-2, -0.8]]

[[street]]
name = "Weir Pier"
class = "minor"
pier = true
path = [[2.5, -2], [2.5, -1.2]]

[[water]]
class = "river"
shape = [[-5, -0.6], [5, -0.6], [5, -1.4], [-5, -1.4]]

[[park]]
name = "Green"
box = [0, 0, 2, 1]

[[line]]
kind = "tram"
name = "1"
colour = "78BE20"
via = [[-3, 0], [3, 0]]
anchor = [0, 0]
spacing = 150
headway = 8
between = 100

[[line]]
kind = "bus"
name = "2"
colour = "FF8200"
via = [[0, 1], [0, -2]]
anchor = [0, 0]
spacing = 100
headway = 12
between = 80

[[line]]
kind = "ferry"
name = "F"
colour = "00A9E0"
path = [[-2, -0.8], [-1, -1], [2.5, -1], [2.5, -1.2]]
wharves = [0, 3]
headway = 20
between = 300

[car_parks]
count = 3
nearest = 50
farthest = 300
seed = 1

[kerbs]
count = 2
within = 3
seed = 1
"""


def metres(point):
    """(east, north) metres of a [latitude, longitude] point from the centre, as the generator maps them."""
    north = (point[0] - CENTRE[0]) * EARTH_RADIUS * math.pi / 180
    east = (point[1] - CENTRE[1]) * EARTH_RADIUS * math.pi / 180 * math.cos(math.radians(CENTRE[0]))
    return east, north


def run(descriptions, root, *flags):
    return subprocess.run([sys.executable, str(GENERATOR), *map(str, descriptions), "--root", str(root), *flags],
                          capture_output=True, text=True)


class CommittedOutputs(unittest.TestCase):
    def test_the_committed_map_data_and_plans_are_what_the_descriptions_make(self):
        result = subprocess.run([sys.executable, str(GENERATOR), "--check"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_every_city_draws_its_bike_lanes(self):
        style = json.loads((GENERATOR.parents[2] / "resources/styles/reference-city.geojson").read_text())
        lanes = sum(1 for f in style["features"] if f["properties"]["class"] == "bike-lane")
        named = 0
        for description in sorted(GENERATOR.parent.glob("*.toml")):
            with self.subTest(description.name):
                streets = tomllib.loads(description.read_text()).get("bike_lanes", [])
                self.assertTrue(streets)
                named += len(streets)
        self.assertGreaterEqual(lanes, named)

    def test_a_changed_output_is_reported_and_left_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "town.toml").write_text(TOWN)
            self.assertEqual(run([root / "town.toml"], root).returncode, 0)
            plan = root / "tools/sample-backend/data/cities/testtown.json"
            plan.write_text(plan.read_text().replace("Main Street", "Mane Street"))
            result = run([root / "town.toml"], root, "--check")
            self.assertEqual(result.returncode, 1)
            self.assertIn("testtown.json", result.stderr)
            self.assertIn("Mane Street", plan.read_text())


class Town(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        root = Path(cls.folder.name)
        (root / "town.toml").write_text(TOWN)
        result = run([root / "town.toml"], root)
        assert result.returncode == 0, result.stderr
        cls.plan = json.loads((root / "tools/sample-backend/data/cities/testtown.json").read_text())
        cls.style = json.loads((root / "resources/styles/reference-city.geojson").read_text())
        cls.streets = {s["name"]: s for s in cls.plan["streets"]}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def assertAt(self, point, east, north):
        e, n = metres(point)
        self.assertAlmostEqual(e, east, delta=0.05)
        self.assertAlmostEqual(n, north, delta=0.05)

    def test_crossing_streets_share_a_node_where_they_cross(self):
        main, cross = self.streets["Main Street"]["nodes"], self.streets["Cross Street"]["nodes"]
        shared = set(main) & set(cross)
        self.assertEqual(len(shared), 1)
        self.assertAt(self.plan["nodes"][shared.pop()], 0, 0)
        # A pier starts on the street it leaves.
        self.assertTrue(set(self.streets["Mill Pier"]["nodes"]) & set(main))
        self.assertTrue(self.streets["Mill Pier"]["pier"])

    def test_lines_run_along_the_streets_with_stops_counted_from_the_anchor(self):
        tram, bus, ferry = self.plan["lines"]
        neighbours = {frozenset(pair) for s in self.plan["streets"] for pair in zip(s["nodes"], s["nodes"][1:])}
        position = {tuple(p): i for i, p in enumerate(self.plan["nodes"])}
        for line in (tram, bus):
            for a, b in zip(line["path"], line["path"][1:]):
                self.assertIn(frozenset((position[tuple(a)], position[tuple(b)])), neighbours)
        self.assertEqual([round(metres(tram["path"][i])[0]) for i in tram["stops"]], [-300, -150, 0, 150, 300])
        # The stop 100 m south of the main street would stand on the bridge.
        self.assertEqual([round(metres(bus["path"][i])[1]) for i in bus["stops"]], [100, 0, -200])
        self.assertEqual(ferry["stops"], [0, 3])
        self.assertAt(ferry["path"][0], -200, -80)
        self.assertEqual((tram["kind"], tram["name"], tram["colour"], tram["headway"], tram["between"]),
                         ("tram", "1", "78BE20", 8, 100))

    def test_car_parks_and_kerbs_lie_on_streets_off_the_piers_and_the_water(self):
        self.assertEqual(len(self.plan["carParks"]), 3)
        self.assertEqual(len(self.plan["kerbs"]), 2)
        grid_lines = [p for p in self.plan["carParks"]] + [p for k in self.plan["kerbs"] for p in k["line"]]
        for point in grid_lines:
            east, north = metres(point)
            on_row = any(abs(north - y) < 0.05 for y in (100, 0, -200)) and -300.05 <= east <= 300.05
            on_column = any(abs(east - x) < 0.05 for x in (0, 200)) and -200.05 <= north <= 100.05
            self.assertTrue(on_row or on_column, point)
            self.assertFalse(-140 < north < -60, point)

    def test_the_map_draws_the_same_streets_water_park_and_bike_lane(self):
        features = self.style["features"]
        classes = [f["properties"]["class"] for f in features]
        self.assertEqual(classes.count("river"), 1)
        self.assertEqual(classes.count("park"), 1)
        self.assertEqual(classes.count("bike-lane"), 1)
        streets = {f["properties"]["name"]: f["geometry"]["coordinates"] for f in features
                   if f["properties"]["class"] in ("major", "minor")}
        self.assertEqual(set(streets), set(self.streets))
        # The same way through the same nodes, the crossings and stops among them.
        main = streets["Main Street"]
        self.assertEqual([round(metres([lat, lon])[0]) for lon, lat in main], [-300, -200, -150, 0, 150, 200, 300])
        for (lon, lat), node in zip(main, self.streets["Main Street"]["nodes"]):
            self.assertAt([lat, lon], *metres(self.plan["nodes"][node]))


class Refusals(unittest.TestCase):
    def test_descriptions_that_break_the_rules_are_refused_and_nothing_is_written(self):
        cases = [
            ("a line between two streets", ("via = [[-3, 0], [3, 0]]", "via = [[-3, 0], [2, 1]]"),
             "no one street joins"),
            ("a ferry over land", ("path = [[-2, -0.8], [-1, -1], [2.5, -1], [2.5, -1.2]]",
                                   "path = [[-2, -0.8], [-1, 0.5], [2.5, -1], [2.5, -1.2]]"),
             "leaves the water"),
            ("a wharf with no pier", ("path = [[-2, -0.8], [-1, -1], [2.5, -1], [2.5, -1.2]]",
                                      "path = [[-2, -0.8], [-1, -1], [2.5, -1], [3.5, -1.2]]"),
             "is not the end of a pier"),
            ("a bike lane on no street", ('bike_lanes = ["North Lane"]', 'bike_lanes = ["Nowhere Lane"]'),
             "which is no street"),
            ("a street of an unknown class", ('"East Lane", "minor"', '"East Lane", "lane"'), "class must be"),
            ("more kerbs than the streets hold", ("count = 2", "count = 40"), "room for only"),
            ("a line with one stop", ("spacing = 150", "spacing = 1000"), "two stops or more"),
            # In TOML a key after a [[table]] header belongs to that table.
            ("a key after a table", ('box = [0, 0, 2, 1]', 'box = [0, 0, 2, 1]\nbike_lanes = ["East Lane"]'),
             "park Green: unknown key 'bike_lanes'"),
            ("a misspelt key", ('bike_lanes = ["North Lane"]', 'bike_lane = ["North Lane"]'),
             "unknown key 'bike_lane'"),
            ("a ferry key on a tram", ("anchor = [0, 0]\nspacing = 150", "anchor = [0, 0]\nwharves = [0, 1]\nspacing = 150"),
             "unknown key 'wharves'"),
            ("a street joined to no other", ('[2, "East Lane", "minor", -2, 1]', '[2, "East Lane", "minor", -1.8, -0.2]'),
             "East Lane is joined to none"),
        ]
        for name, (old, new), message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                self.assertIn(old, TOWN)
                (root / "town.toml").write_text(TOWN.replace(old, new, 1))
                result = run([root / "town.toml"], root)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse((root / "resources").exists())


if __name__ == "__main__":
    unittest.main()
