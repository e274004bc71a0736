#!/usr/bin/env python3
"""The accessor generator: what it writes, and the manifests it refuses (each refusal stops the build)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = Path(__file__).resolve().parents[2] / "scripts" / "generate_accessors.py"

STRINGS = {"shared_close": "Close", "shared_and": "and", "trains": {"one": "train", "other": "trains"}}
COLORS = {"blue": {"light": "#1A3FA8", "dark": "#6E93FF"}, "vesk_blue": {"light": "#112233"},
          "no_light": {"dark": "#000000"}}
IMAGES = ["pin.svg", "pin_veska.svg", "symbols/xmark.svg"]


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)
        (self.root / "Localizable.json").write_text(json.dumps(STRINGS))
        (self.root / "Colors.json").write_text(json.dumps(COLORS))
        for image in IMAGES:
            (self.root / "images" / image).parent.mkdir(parents=True, exist_ok=True)
            (self.root / "images" / image).write_text("<svg/>")

    def tearDown(self):
        self.dir.cleanup()

    def run_generator(self, kind, manifest):
        (self.root / "m.toml").write_text(manifest)
        resources = {
            "texts": [str(self.root / "Localizable.json")],
            "colors": [str(self.root / "Colors.json")],
        }.get(kind, ["--images-dir", str(self.root / "images")]
              + [str(self.root / "images" / image) for image in IMAGES])
        return subprocess.run(
            [sys.executable, str(GENERATOR), "--kind", kind, "--manifest", str(self.root / "m.toml"),
             "--class", "Family", "--header", str(self.root / "out/f.h"),
             "--definitions", str(self.root / "out/f.inc")] + resources,
            capture_output=True, text=True)

    def output(self, name):
        return (self.root / "out" / name).read_text()

    def test_writes_nested_structs_and_one_line_definitions(self):
        result = self.run_generator(
            "texts", '[Shared]\nclose = "shared_close"\nand_ = "shared_and"\n[Shared.Kinds]\n'
            'train = { singular = "trains" }\n')
        self.assertEqual(result.returncode, 0, result.stderr)
        header = self.output("f.h")
        self.assertIn("namespace kit::generated {\n\n// The members of kit::Family, which derives from this "
                      "struct.\nstruct Family {\n    struct Shared {\n"
                      "        static QString close(); // shared_close\n", header)
        self.assertIn("        struct Kinds {\n            static QString train(); // trains, singular\n",
                      header)
        self.assertEqual(self.output("f.inc").splitlines()[2:], [
            'QString generated::Family::Shared::close() { return entry(QStringLiteral("shared_close")); }',
            'QString generated::Family::Shared::and_() { return entry(QStringLiteral("shared_and")); }',
            "QString generated::Family::Shared::Kinds::train() "
            '{ return singular(QStringLiteral("trains")); }',
        ])

    def test_each_kind_calls_its_helpers(self):
        cases = [
            ("colors", 'a = { set = "blue", fallback = "SystemColor::label()" }',
             'named(QStringLiteral("blue"), SystemColor::label())'),
            ("colors", 'a = { set = "blue", vesk = "vesk_blue", fallback = "LumraUIColor::b()" }',
             'named(forEdition(QStringLiteral("blue"), QStringLiteral("vesk_blue")), LumraUIColor::b())'),
            ("colors", 'a = { set = "blue", optional = true }', 'namedIfAny(QStringLiteral("blue"))'),
            ("images", 'a = "pin"', 'ImageAsset::named(QStringLiteral("pin"))'),
            ("images", 'a = { symbol = "xmark" }', 'ImageAsset::systemSymbol(QStringLiteral("xmark"))'),
            ("images", 'a = { image = "pin", vesk = "pin_veska" }',
             'ImageAsset::named(forEdition(QStringLiteral("pin"), QStringLiteral("pin_veska")))'),
            ("drawings", 'a = "pin"', 'kept(QStringLiteral("pin"))'),
            ("drawings", 'a = { image = "pin", vesk = "pin_veska" }',
             'kept(forEdition(QStringLiteral("pin"), QStringLiteral("pin_veska")))'),
        ]
        for kind, manifest, expression in cases:
            with self.subTest(manifest=manifest):
                result = self.run_generator(kind, manifest)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"a() {{ return {expression}; }}", self.output("f.inc"))
        self.run_generator("colors", 'a = { set = "blue", optional = true }')
        self.assertIn("static std::optional<DynamicColor> a();", self.output("f.h"))

    def test_refuses_members_naming_a_missing_or_wrong_resource(self):
        cases = [
            ("texts", '[Shared]\nclose = "shared_clos"', 'Family.Shared.close reads "shared_clos", which'),
            ("texts", 'train = "trains"', 'a plural entry of'),
            ("texts", 'close = { singular = "shared_close" }', 'singular of "shared_close", a plain entry'),
            ("colors", 'a = { set = "red", fallback = "SystemColor::red()" }', 'the colour set "red"'),
            ("colors", 'a = { set = "no_light", fallback = "S::red()" }', 'the colour set "no_light"'),
            ("colors", 'a = { set = "blue", vesk = "pink", fallback = "S::red()" }', 'the colour set "pink"'),
            ("colors", 'a = { set = "blue" }', "expected a name or { set, fallback, [vesk] }"),
            ("colors", 'a = { set = "blue", optional = true, fallback = "x()" }', "expected a name or"),
            ("colors", 'a = { set = "blue", fallbak = "SystemColor::red()" }', "expected a name or"),
            ("images", 'a = "xmark"', 'no drawing'),
            ("images", 'a = { symbol = "pin" }', 'no drawing'),
            ("images", 'a = { image = "pin", vesk = "pin_vesk" }', '"pin_vesk", which has no drawing'),
            ("drawings", 'a = "pine"', '"pine", which has no drawing'),
        ]
        for kind, manifest, message in cases:
            with self.subTest(manifest=manifest):
                result = self.run_generator(kind, manifest)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse((self.root / "out").exists())

    def test_refuses_names_that_would_not_compile(self):
        cases = [
            ('continue = "shared_close"', "not a C++ name (a keyword takes a trailing underscore)"),
            ('"close-all" = "shared_close"', "not a C++ name"),
            ('entry = "shared_close"', 'would hide the helper'),
            ('singular = "trains"', "names a part of a member's value"),
            ('[Empty]', "a struct without members"),
            ('close = 3', "expected a name, a member's table or a struct"),
            ('close = "shared_close"\nclose = "shared_and"', "Cannot overwrite a value"),
            ('[Shared]\nShared = "shared_close"', "a member named like its struct"),
        ]
        for manifest, message in cases:
            with self.subTest(manifest=manifest):
                result = self.run_generator("texts", manifest)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_unchanged_output_is_not_rewritten(self):
        # The build then recompiles no caller when only a text or a colour changed.
        self.assertEqual(self.run_generator("texts", 'close = "shared_close"').returncode, 0)
        header = self.root / "out/f.h"
        os.utime(header, (0, 0))
        (self.root / "Localizable.json").write_text(json.dumps(dict(STRINGS, shared_close="Shut")))
        self.assertEqual(self.run_generator("texts", 'close = "shared_close"').returncode, 0)
        self.assertEqual(header.stat().st_mtime, 0)
        self.assertEqual(self.run_generator("texts", 'shut = "shared_close"').returncode, 0)
        self.assertNotEqual(header.stat().st_mtime, 0)


if __name__ == "__main__":
    unittest.main()
