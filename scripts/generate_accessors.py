#!/usr/bin/env python3
"""Writes the kit's resource accessors from a manifest and the resource files.

A manifest (TOML) lists the members of one accessor family: a table is a nested struct, a key is a
member and its value names the resource it reads. Out come two files:

  <out>/kit/generated/<name>.h    struct kit::generated::<Class>, the members' declarations;
  <out>/kit/generated/<name>.inc  their one-line definitions, included by src/kit/<name>.cpp,
                                  which defines the helpers they call (see KINDS).

A member whose resource is missing fails here, so the build stops before any caller compiles. Files
are only rewritten when their text changes: editing a text or a colour rebuilds no caller.
"""

import argparse
import json
import re
import sys
import tomllib
from pathlib import Path

CPP_KEYWORDS = set(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
    char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
    co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
    false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
    operator or or_eq private protected public register reinterpret_cast requires return short signed
    sizeof static static_assert static_cast struct switch template this thread_local throw true try
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq""".split()
)
IDENTIFIER = re.compile(r"[A-Za-z][A-Za-z0-9_]*\Z")


class ManifestError(Exception):
    pass


def literal(text):
    """A QStringLiteral of a resource name."""
    if any(ord(c) < 0x20 for c in text):
        raise ManifestError(f"{text!r}: control characters are not allowed in a resource name")
    return 'QStringLiteral("' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'


# --- Resources ---------------------------------------------------------------------------------


def read_json_object(path):
    try:
        data = json.loads(Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise ManifestError(f"{path}: {error}")
    if not isinstance(data, dict):
        raise ManifestError(f"{path}: not a JSON object")
    return data


class Texts:
    """resources/strings/Localizable.json: key -> text, or key -> {"one", "other"}."""

    def __init__(self, args):
        self.path = args.resources[0]
        self.entries = read_json_object(self.path)

    def plural(self, key):
        return isinstance(self.entries.get(key), dict)

    def check(self, where, key, plural):
        if key not in self.entries:
            raise ManifestError(f'{where} reads "{key}", which {self.path} lacks')
        if plural and not self.plural(key):
            raise ManifestError(f'{where} reads the singular of "{key}", a plain entry of {self.path}')
        if not plural and self.plural(key):
            raise ManifestError(
                f'{where} reads "{key}", a plural entry of {self.path}: write {{ singular = "{key}" }}')


class Colors:
    """resources/colors/Colors.json: name -> {"light", "dark"}; a set without "light" is skipped."""

    def __init__(self, args):
        self.path = args.resources[0]
        self.sets = read_json_object(self.path)

    def check(self, where, name):
        entry = self.sets.get(name)
        if not isinstance(entry, dict) or not entry.get("light"):
            raise ManifestError(f'{where} reads the colour set "{name}", which {self.path} lacks')


class Drawings:
    """The SVG files under resources/images (images) and resources/images/symbols (symbols)."""

    def __init__(self, args):
        root = Path(args.images_dir).resolve()
        self.root = args.images_dir
        self.images, self.symbols = set(), set()
        for file in args.resources:
            path = Path(file).resolve()
            if path.suffix != ".svg":
                continue
            if path.parent == root:
                self.images.add(path.stem)
            elif path.parent == root / "symbols":
                self.symbols.add(path.stem)

    def check(self, where, name, symbol=False):
        if name not in (self.symbols if symbol else self.images):
            folder = self.root + ("/symbols" if symbol else "")
            raise ManifestError(f'{where} reads "{name}", which has no drawing {folder}/{name}.svg')


# --- Member values -----------------------------------------------------------------------------
# Each parser checks a member's value against the resources and returns the C++ type and the
# expression its definition returns, written with the helpers of the family's .cpp.


def value_keys(value, where, required, optional=()):
    if (not isinstance(value, dict) or not set(required) <= value.keys()
            or not value.keys() <= set(required) | set(optional)):
        names = ", ".join(list(required) + [f"[{k}]" for k in optional])
        raise ManifestError(f"{where}: expected a name or {{ {names} }}")


def edition(base, vesk):
    return f"forEdition({literal(base)}, {literal(vesk)})"


def text_member(resources, where, value):
    if isinstance(value, str):
        resources.check(where, value, plural=False)
        return "QString", f"entry({literal(value)})", value
    value_keys(value, where, ["singular"])
    resources.check(where, value["singular"], plural=True)
    return "QString", f"singular({literal(value['singular'])})", f"{value['singular']}, singular"


def color_member(resources, where, value):
    if isinstance(value, dict) and value.get("optional") is True:
        value_keys(value, where, ["set", "optional"])
        resources.check(where, value["set"])
        expression = f"namedIfAny({literal(value['set'])})"
        return "std::optional<DynamicColor>", expression, f"{value['set']}, or none"
    value_keys(value, where, ["set", "fallback"], ["vesk"])
    resources.check(where, value["set"])
    if not isinstance(value["fallback"], str) or not value["fallback"].strip():
        raise ManifestError(f"{where}: the fallback is a C++ expression of a DynamicColor")
    name, comment = literal(value["set"]), value["set"]
    if "vesk" in value:
        resources.check(where, value["vesk"])
        name, comment = edition(value["set"], value["vesk"]), f"{value['set']}, vesk: {value['vesk']}"
    return "DynamicColor", f"named({name}, {value['fallback']})", comment


def image_member(resources, where, value):
    if isinstance(value, str):
        resources.check(where, value)
        return "ImageAsset", f"ImageAsset::named({literal(value)})", value
    if "symbol" in value:
        value_keys(value, where, ["symbol"])
        resources.check(where, value["symbol"], symbol=True)
        expression = f"ImageAsset::systemSymbol({literal(value['symbol'])})"
        return "ImageAsset", expression, f"symbol {value['symbol']}"
    value_keys(value, where, ["image", "vesk"])
    resources.check(where, value["image"])
    resources.check(where, value["vesk"])
    return ("ImageAsset", f"ImageAsset::named({edition(value['image'], value['vesk'])})",
            f"{value['image']}, vesk: {value['vesk']}")


def drawing_member(resources, where, value):
    if isinstance(value, str):
        resources.check(where, value)
        return "QImage", f"kept({literal(value)})", value
    value_keys(value, where, ["image", "vesk"])
    resources.check(where, value["image"])
    resources.check(where, value["vesk"])
    expression = f"kept({edition(value['image'], value['vesk'])})"
    return "QImage", expression, f"{value['image']}, vesk: {value['vesk']}"


class Kind:
    def __init__(self, resources, member, value_keys, helpers, includes):
        self.resources = resources
        self.member = member
        self.value_keys = value_keys  # a table with one of these keys is a member's value
        self.helpers = helpers  # what the definitions call, defined by the family's .cpp
        self.includes = includes


KINDS = {
    "texts": Kind(Texts, text_member, {"singular"}, {"entry", "singular"}, ["<QString>"]),
    "colors": Kind(Colors, color_member, {"set", "fallback", "vesk", "optional"},
                   {"named", "namedIfAny", "forEdition"}, ['"kit/dynamic_color.h"', "", "<optional>"]),
    "images": Kind(Drawings, image_member, {"image", "symbol", "vesk"}, {"forEdition"},
                   ['"kit/image_asset.h"']),
    "drawings": Kind(Drawings, drawing_member, {"image", "vesk"}, {"kept", "forEdition"}, ["<QImage>"]),
}


# --- Manifest ----------------------------------------------------------------------------------


class Struct:
    def __init__(self, name):
        self.name = name
        self.items = []  # (name, Struct) or (name, (type, expression, comment))


def build(kind, resources, table, name, path):
    struct = Struct(name)
    for key, value in table.items():
        where = ".".join(path + [key])
        if not IDENTIFIER.match(key) or key in CPP_KEYWORDS:
            raise ManifestError(f"{where}: not a C++ name (a keyword takes a trailing underscore)")
        if key in kind.value_keys:
            raise ManifestError(f'{where}: "{key}" names a part of a member\'s value, not a member')
        if key in kind.helpers:
            raise ManifestError(f'{where}: "{key}" would hide the helper of that name')
        if key == name:
            raise ManifestError(f"{where}: a member named like its struct")
        if isinstance(value, str) or (isinstance(value, dict) and value.keys() & kind.value_keys):
            struct.items.append((key, kind.member(resources, where, value)))
        elif isinstance(value, dict):
            if not value:
                raise ManifestError(f"{where}: a struct without members")
            struct.items.append((key, build(kind, resources, value, key, path + [key])))
        else:
            raise ManifestError(f"{where}: expected a name, a member's table or a struct")
    return struct


def declarations(struct, depth):
    pad = "    " * depth
    lines = [f"{pad}struct {struct.name} {{"]
    for name, item in struct.items:
        if isinstance(item, Struct):
            lines += declarations(item, depth + 1)
        else:
            type_, _, comment = item
            lines.append(f"{pad}    static {type_} {name}(); // {comment}")
    lines.append(f"{pad}}};")
    return lines


def definitions(struct, scope):
    lines = []
    for name, item in struct.items:
        if isinstance(item, Struct):
            lines += definitions(item, f"{scope}::{name}")
        else:
            type_, expression, _ = item
            lines.append(f"{type_} {scope}::{name}() {{ return {expression}; }}")
    return lines


def write_if_changed(path, text):
    path = Path(path)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kind", choices=KINDS, required=True)
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--class", dest="class_name", required=True)
    parser.add_argument("--header", required=True)
    parser.add_argument("--definitions", required=True)
    parser.add_argument("--images-dir", help="the folder of the drawings (images and drawings kinds)")
    parser.add_argument("resources", nargs="+", help="the resource file, or the drawings")
    args = parser.parse_args()

    kind = KINDS[args.kind]
    try:
        resources = kind.resources(args)
        try:
            with open(args.manifest, "rb") as file:
                table = tomllib.load(file)
        except (OSError, tomllib.TOMLDecodeError) as error:
            raise ManifestError(str(error))
        struct = build(kind, resources, table, args.class_name, [args.class_name])
    except ManifestError as error:
        print(f"{args.manifest}: error: {error}", file=sys.stderr)
        return 1

    source = Path(args.manifest).name
    banner = f"// Generated from {source} by generate_accessors.py: edit {source}, not this file.\n"
    base = f"// The members of kit::{args.class_name}, which derives from this struct.\n"
    includes = "".join(f"#include {i}\n" if i else "\n" for i in kind.includes)
    header = (
        f"{banner}#pragma once\n\n{includes}\nnamespace kit::generated {{\n\n{base}"
        + "\n".join(declarations(struct, 0))
        + "\n\n} // namespace kit::generated\n"
    )
    body = f"{banner}\n" + "\n".join(definitions(struct, f"generated::{args.class_name}")) + "\n"
    write_if_changed(args.header, header)
    write_if_changed(args.definitions, body)
    return 0


if __name__ == "__main__":
    sys.exit(main())
