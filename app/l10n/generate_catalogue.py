#!/usr/bin/env python3
"""Validates the message catalogue and writes its C++ classes.

Inputs: the schema (every key, its arguments and their kinds, grouped by the screen or
service that shows it) and one JSON file per locale entry. Output: the abstract
`AppLocalizations`, one class per locale entry and the message table, as C++ sources.

Any fault in the catalogue (a missing or unknown key, a placeholder that names no argument or
has the wrong format, a plural message without its `other` form, a choice without one of its
cases, ...) is reported with its file and key, and the run exits with status 1 without writing
anything, so the build stops there.

Locale files hold {"messages": {...}, "untranslated": [...]}. A key listed as untranslated is
not missing: its member behaves exactly as the English one (English text, English plural
rules) until a translation replaces it; the run prints how many such keys each entry has.

Python 3 standard library only.
"""

import argparse
import json
import os
import re
import sys

# Plural categories that CLDR gives whole numbers in each language of the catalogue. A form
# for any other category could never be chosen, so it is refused as a typing mistake.
PLURAL_CATEGORIES = {
    "de": {"one", "other"},
    "en": {"one", "other"},
    "es": {"one", "many", "other"},
    "fr": {"one", "many", "other"},
    "it": {"one", "many", "other"},
    "ja": {"other"},
    "ko": {"other"},
    "pt": {"one", "many", "other"},
    "ru": {"one", "few", "many", "other"},
    "zh": {"other"},
}
EXACT_FORMS = ["=0", "=1", "=2"]
# Order of the C++ `PluralForm` enumerators; the generated code refers to them by these names.
PLURAL_FORM_ENUM = {
    "=0": "exactZero", "=1": "exactOne", "=2": "exactTwo",
    "zero": "zero", "one": "one", "two": "two", "few": "few", "many": "many", "other": "other",
}
ARGUMENT_KINDS = {"text", "int", "count", "choice"}
PLACEHOLDER = re.compile(r"\{(\d+)(:n)?\}")


class CatalogueError(Exception):
    pass


class Problems:
    """Collects every fault so that one run reports them all."""

    def __init__(self):
        self.items = []

    def add(self, where, text):
        self.items.append(f"{where}: {text}")


# ----------------------------------------------------------------------------- reading

def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=refuse_duplicate_keys)
    except (OSError, ValueError) as e:
        raise CatalogueError(f"{path}: {e}")


def refuse_duplicate_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f"duplicate key {key!r}")
        seen[key] = value
    return seen


class Message:
    def __init__(self, key, group, args):
        self.key = key
        self.group = group
        self.args = args  # list of dicts: name, kind, optional format/cases/omittedIn

    def selector(self, kind):
        for index, arg in enumerate(self.args):
            if arg["kind"] == kind:
                return index + 1
        return None


def read_schema(path, problems):
    schema = read_json(path)
    messages = {}
    for group in schema.get("groups", []):
        for key, body in group.get("messages", {}).items():
            where = f"{path}: {key}"
            if key in messages:
                problems.add(where, "key listed twice")
            if not re.fullmatch(r"[a-z][A-Za-z0-9]*", key):
                problems.add(where, "keys are lower camel case")
            args = body.get("args", [])
            check_schema_arguments(where, args, problems)
            messages[key] = Message(key, group, args)
    for name, variant in schema.get("variants", {}).items():
        for key in variant.get("overrides", []):
            if key not in messages:
                problems.add(f"{path}: variant {name}", f"override {key!r} is not a message")
    return schema, messages


def check_schema_arguments(where, args, problems):
    names = set()
    for arg in args:
        if arg.get("kind") not in ARGUMENT_KINDS:
            problems.add(where, f"argument {arg.get('name')!r} has unknown kind {arg.get('kind')!r}")
        if arg.get("name") in names:
            problems.add(where, f"argument name {arg.get('name')!r} used twice")
        names.add(arg.get("name"))
        if arg.get("format") not in (None, "decimal") or (
                arg.get("format") and arg.get("kind") not in ("int", "count")):
            problems.add(where, f"argument {arg.get('name')!r}: only numbers take format \"decimal\"")
        if arg.get("kind") == "choice" and "other" not in arg.get("cases", []):
            problems.add(where, "a choice needs the case \"other\"")
    kinds = [a.get("kind") for a in args]
    if kinds.count("count") + kinds.count("choice") > 1:
        problems.add(where, "a message selects its text by one count or one choice at most")


# ----------------------------------------------------------------------------- checking

def language_of(locale):
    return locale.split("_")[0]


def parse_template(text):
    """Splits a text into literal pieces and (argument number, decimal?) placeholders."""
    pieces = []
    pos = 0
    for match in PLACEHOLDER.finditer(text):
        pieces.append(text[pos:match.start()])
        pieces.append((int(match.group(1)), match.group(2) is not None))
        pos = match.end()
    pieces.append(text[pos:])
    for literal in pieces[::2]:
        if "{" in literal or "}" in literal:
            raise CatalogueError(f"stray brace in {text!r}")
    return [p for p in pieces if p != ""]


def check_form(where, message, locale, text, form, problems):
    """Checks one text of a message; returns its pieces."""
    label = "the text" if form is None else f"form {form!r}"
    if not isinstance(text, str):
        problems.add(where, f"{label} is not a text")
        return []
    try:
        pieces = parse_template(text)
    except CatalogueError as e:
        problems.add(where, str(e))
        return []
    used = set()
    for piece in pieces:
        if isinstance(piece, str):
            continue
        number, decimal = piece
        if not 1 <= number <= len(message.args):
            problems.add(where, f"placeholder {{{number}}} names no argument")
            continue
        arg = message.args[number - 1]
        used.add(number)
        if arg["kind"] == "choice":
            problems.add(where, f"{{{number}}} is the choice argument and is not shown")
        wants_decimal = arg.get("format") == "decimal"
        if decimal != wants_decimal:
            problems.add(where, f"argument {number} must be written "
                         + (f"{{{number}:n}}" if wants_decimal else f"{{{number}}}"))
    for number, arg in enumerate(message.args, start=1):
        shown_always = arg["kind"] in ("text", "int")
        if shown_always and number not in used and locale not in arg.get("omittedIn", []):
            problems.add(where, f"{label} leaves out argument {number} ({arg['name']})")
    if form == "one":
        count = message.selector("count")
        if count not in used:
            problems.add(where, "a \"one\" form must show its count (write the text for "
                         "exactly one as \"=1\")")
    return pieces


def check_value(locale, message, value, problems, file):
    """Checks one message of one locale; returns {form: pieces} (form None for plain texts)."""
    where = f"{file}: {message.key}"
    count = message.selector("count")
    choice = message.selector("choice")
    if count is None and choice is None:
        if not isinstance(value, str):
            problems.add(where, "expected a text")
            return {}
        return {None: check_form(where, message, locale, value, None, problems)}
    if not isinstance(value, dict) or not value:
        problems.add(where, "expected an object of " + ("plural forms" if count else "cases"))
        return {}
    if count is not None:
        allowed = set(EXACT_FORMS) | PLURAL_CATEGORIES.get(language_of(locale), {"other"})
        for form in value:
            if form not in allowed:
                problems.add(where, f"plural form {form!r} cannot be chosen in {locale}")
        if "other" not in value:
            problems.add(where, "a plural message needs the form \"other\"")
    else:
        cases = message.args[choice - 1]["cases"]
        for case in cases:
            if case not in value:
                problems.add(where, f"missing case {case!r}")
        for case in value:
            if case not in cases:
                problems.add(where, f"unknown case {case!r}")
    return {form: check_form(where, message, locale, text, form, problems)
            for form, text in value.items()}


def read_locale(path, locale, keys, messages, schema, problems):
    """Reads one locale file; returns (compiled messages by key, untranslated keys, texts)."""
    data = read_json(path)
    file = os.path.basename(path)
    for field in data:
        if field not in ("messages", "untranslated"):
            problems.add(file, f"unknown field {field!r}")
    texts = data.get("messages", {})
    untranslated = data.get("untranslated", [])
    reference = locale == schema["reference"]
    if reference and untranslated:
        problems.add(file, "the reference entry cannot have untranslated keys")
    listed = set()
    for key in untranslated:
        if key in listed or key in texts:
            problems.add(f"{file}: {key}", "listed as untranslated twice or also translated")
        listed.add(key)
        if key in messages and messages[key].group.get("complete"):
            problems.add(f"{file}: {key}", "this group must be translated in every entry")
    for key in keys:
        if key not in texts and key not in listed:
            problems.add(f"{file}: {key}", "missing key")
    for key in list(texts) + untranslated:
        if key not in keys:
            problems.add(f"{file}: {key}", "not a key of this entry"
                         + (" (not in the variant's overrides)" if locale in schema["variants"] else ""))
    compiled = {key: check_value(locale, messages[key], texts[key], problems, file)
                for key in texts if key in keys}
    return compiled, [k for k in untranslated if k in keys], texts


# ----------------------------------------------------------------------------- writing C++

def class_name(locale):
    return "AppLocalizations" + "".join(part[:1].upper() + part[1:].lower() for part in locale.split("_"))


CPP_ESCAPES = {"\\": "\\\\", "\"": "\\\"", "\n": "\\n"}


def cpp_string(text):
    """`text` as a C++ string literal. Control characters become octal escapes (a raw carriage
    return would end the literal), and a "?" after a "?" is escaped so that no "??/" or "??="
    in a text reads as a trigraph."""
    out = []
    for index, ch in enumerate(text):
        if ch in CPP_ESCAPES:
            out.append(CPP_ESCAPES[ch])
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append(f"\\{ord(ch):03o}")
        elif ch == "?" and index > 0 and text[index - 1] == "?":
            out.append("\\?")
        else:
            out.append(ch)
    return "\"" + "".join(out) + "\""


def cpp_type(arg):
    return "std::int64_t" if arg["kind"] in ("int", "count") else "std::string_view"


def signature(message, with_names=True, definition=False):
    # A locale may leave an argument out of its text (the product name in some titles), so
    # definitions mark every parameter as possibly unused.
    prefix = "[[maybe_unused]] " if definition else ""
    return ", ".join(prefix + cpp_type(a) + (f" {a['name']}" if with_names else "") for a in message.args)


def return_type(message):
    return "std::string" if message.args else "std::string_view"


def piece_expression(piece, message, locale_expr):
    if isinstance(piece, str):
        return cpp_string(piece)
    number, decimal = piece
    arg = message.args[number - 1]
    if decimal:
        return f"l10n::formatDecimal({locale_expr}, {arg['name']})"
    if arg["kind"] in ("int", "count"):
        return f"l10n::plainDigits({arg['name']})"
    return arg["name"]


def text_expression(pieces, message, locale_expr):
    if not pieces:
        return "std::string()"
    if all(isinstance(p, str) for p in pieces):
        return f"std::string({cpp_string(''.join(pieces))})"
    parts = ", ".join(piece_expression(p, message, locale_expr) for p in pieces)
    return f"l10n::joinPieces({{{parts}}})"


def body_lines(message, forms, locale_expr):
    """C++ statements that return the message's text; `forms` maps form/case to pieces."""
    if not message.args:
        return [f"return {cpp_string(''.join(forms[None]))};"]
    count = message.selector("count")
    choice = message.selector("choice")
    if count is None and choice is None:
        return [f"return {text_expression(forms[None], message, locale_expr)};"]
    lines = []
    if count is not None:
        available = " | ".join(f"l10n::formBit(l10n::PluralForm::{PLURAL_FORM_ENUM[f]})" for f in forms)
        name = message.args[count - 1]["name"]
        lines.append(f"switch (l10n::selectPluralForm({locale_expr}, {name}, {available})) {{")
        for form, pieces in forms.items():
            if form == "other":
                continue
            lines.append(f"  case l10n::PluralForm::{PLURAL_FORM_ENUM[form]}:")
            lines.append(f"    return {text_expression(pieces, message, locale_expr)};")
        lines.append("  default:")
        lines.append(f"    return {text_expression(forms['other'], message, locale_expr)};")
        lines.append("}")
        return lines
    arg = message.args[choice - 1]
    cases = [c for c in arg["cases"] if c != "other"]
    case_list = ", ".join(cpp_string(c) for c in cases)
    lines.append(f"static constexpr std::string_view kCases[] = {{{case_list}}};")
    lines.append(f"switch (l10n::selectChoice({arg['name']}, kCases)) {{")
    for index, case in enumerate(cases):
        lines.append(f"  case {index}:")
        lines.append(f"    return {text_expression(forms[case], message, locale_expr)};")
    lines.append("  default:")
    lines.append(f"    return {text_expression(forms['other'], message, locale_expr)};")
    lines.append("}")
    return lines


HEADER_NOTE = "// Generated by app/l10n/generate_catalogue.py from app/l10n; do not edit.\n"


def write_abstract_header(schema, messages, english):
    out = [HEADER_NOTE, "#pragma once\n",
           "#include <cstdint>\n#include <string>\n#include <string_view>\n",
           "namespace tovrin {\n",
           "// Every text of the user interface, in one locale entry. Plain messages return text",
           "// with static storage; parameterised ones build their text on each call. Instances",
           "// are immutable, so every member may be called from any thread.",
           "class AppLocalizations {",
           " public:",
           "  // Stores the canonical form of `locale` (\"pt-br\" -> \"pt_BR\", \"zh-hans\" -> \"zh_Hans\").",
           "  explicit AppLocalizations(std::string_view locale);",
           "  virtual ~AppLocalizations() = default;",
           "  AppLocalizations(const AppLocalizations&) = delete;",
           "  AppLocalizations& operator=(const AppLocalizations&) = delete;\n",
           "  // The entry's locale in canonical form: \"de\", \"pt_BR\", \"zh_Hans\".",
           "  const std::string localeName;"]
    for group in schema["groups"]:
        out.append(f"\n  // {group['name']}: {group['shownBy']}")
        for key in group["messages"]:
            m = messages[key]
            out.append(f"  // {english_summary(english[key])}")
            out.append(f"  virtual {return_type(m)} {key}({signature(m)}) const = 0;")
    out.append("};\n\n}  // namespace tovrin")
    return "\n".join(out) + "\n"


def english_summary(value):
    """The English text of a message for the header's comments: the text, or its forms."""
    if isinstance(value, str):
        text = json.dumps(value, ensure_ascii=False)
    else:
        text = "; ".join(f"{form}: {json.dumps(t, ensure_ascii=False)}" for form, t in value.items())
    return text


def write_english_header(schema, messages):
    out = [HEADER_NOTE, "#pragma once\n",
           "#include <cstdint>\n#include <string>\n#include <string_view>\n",
           "// The reference texts. Every entry calls them for its untranslated keys, so such a",
           "// key behaves exactly as in English, plural rules included.",
           "namespace tovrin::l10n::english {\n"]
    for key in ordered_keys(schema):
        m = messages[key]
        out.append(f"{return_type(m)} {key}({signature(m)});")
    out.append("\n}  // namespace tovrin::l10n::english")
    return "\n".join(out) + "\n"


def ordered_keys(schema):
    return [key for group in schema["groups"] for key in group["messages"]]


def write_english_source(schema, messages, compiled):
    out = [HEADER_NOTE, "#include \"l10n/english_messages.h\"\n",
           "#include \"l10n/message_text.h\"\n",
           "namespace tovrin::l10n::english {"]
    for key in ordered_keys(schema):
        m = messages[key]
        out.append(f"\n{return_type(m)} {key}({signature(m, definition=True)}) {{")
        out.extend("  " + line for line in body_lines(m, compiled[key], '"en"'))
        out.append("}")
    out.append("\n}  // namespace tovrin::l10n::english")
    return "\n".join(out) + "\n"


def locale_keys(schema, locale):
    variant = schema["variants"].get(locale)
    return variant["overrides"] if variant else ordered_keys(schema)


def write_locale_header(schema, messages, locale):
    variant = schema["variants"].get(locale)
    base = class_name(variant["base"]) if variant else "AppLocalizations"
    name = class_name(locale)
    include = f"l10n/app_localizations_{variant['base'].lower()}.h" if variant else "l10n/app_localizations.h"
    out = [HEADER_NOTE, "#pragma once\n", f"#include \"{include}\"\n", "namespace tovrin {\n",
           f"// The \"{locale}\" entry" + (f": the \"{variant['base']}\" entry with its own texts for"
                                           f" {len(variant['overrides'])} messages." if variant else "."),
           f"class {name} : public {base} {{", " public:",
           f"  explicit {name}(std::string_view locale = \"{locale}\") : {base}(locale) {{}}\n"]
    for key in locale_keys(schema, locale):
        m = messages[key]
        out.append(f"  {return_type(m)} {key}({signature(m)}) const override;")
    out.append("};\n\n}  // namespace tovrin")
    return "\n".join(out) + "\n"


def write_locale_source(schema, messages, locale, compiled, untranslated):
    name = class_name(locale)
    out = [HEADER_NOTE, f"#include \"l10n/app_localizations_{locale.lower()}.h\"\n",
           "#include \"l10n/english_messages.h\"", "#include \"l10n/message_text.h\"\n",
           "namespace tovrin {"]
    untranslated = set(untranslated)
    for key in locale_keys(schema, locale):
        m = messages[key]
        out.append(f"\n{return_type(m)} {name}::{key}({signature(m, definition=True)}) const {{")
        if key in untranslated or locale == schema["reference"]:
            call_args = ", ".join(a["name"] for a in m.args)
            out.append(f"  return l10n::english::{key}({call_args});")
        else:
            out.extend("  " + line for line in body_lines(m, compiled[key], "localeName"))
        out.append("}")
    out.append("\n}  // namespace tovrin")
    return "\n".join(out) + "\n"


def write_message_table(schema, messages):
    out = [HEADER_NOTE, "#include \"l10n/message_table.h\"\n",
           "#include \"l10n/app_localizations.h\"\n",
           "namespace tovrin::l10n {\n", "namespace {\n"]
    for key in ordered_keys(schema):
        m = messages[key]
        kinds = "".join("i" if a["kind"] in ("int", "count") else "t" for a in m.args)
        out.append(f"std::string call_{key}(const AppLocalizations& catalogue, std::span<const MessageArgument> a) {{")
        out.append(f"  requireArguments(\"{key}\", a, \"{kinds}\");")
        args = ", ".join(
            f"std::get<std::int64_t>(a[{i}])" if a["kind"] in ("int", "count") else f"std::get<std::string>(a[{i}])"
            for i, a in enumerate(m.args))
        out.append(f"  return std::string(catalogue.{key}({args}));")
        out.append("}\n")
    out.append("constexpr MessageEntry kTable[] = {")
    for key in ordered_keys(schema):
        m = messages[key]
        kinds = "".join("i" if a["kind"] in ("int", "count") else "t" for a in m.args)
        out.append(f"    {{\"{key}\", \"{kinds}\", &call_{key}}},")
    out.append("};\n\n}  // namespace\n")
    out.append("std::span<const MessageEntry> messageTable() { return kTable; }\n")
    out.append("}  // namespace tovrin::l10n")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# ----------------------------------------------------------------------------- main

def generate(schema_path, locales_dir, out_dir):
    problems = Problems()
    schema, messages = read_schema(schema_path, problems)
    for field in ("locales", "reference", "variants", "groups"):
        if field not in schema:
            problems.add(schema_path, f"missing field {field!r}")
    if problems.items:  # the locale files cannot be checked against a faulty schema
        raise CatalogueError("\n".join(problems.items))
    locales = schema["locales"]
    present = sorted(f[:-5] for f in os.listdir(locales_dir) if f.endswith(".json"))
    for locale in sorted(set(locales) ^ set(present)):
        problems.add(locales_dir, f"locale {locale!r} is " + ("missing" if locale in locales else "not in the schema"))
    compiled, untranslated, texts = {}, {}, {}
    for locale in locales:
        if locale not in present:
            continue
        keys = set(locale_keys(schema, locale))
        compiled[locale], untranslated[locale], texts[locale] = read_locale(
            os.path.join(locales_dir, f"{locale}.json"), locale, keys, messages, schema, problems)
    if problems.items:
        raise CatalogueError("\n".join(problems.items))

    out = os.path.join(out_dir, "l10n")
    os.makedirs(out, exist_ok=True)
    reference = schema["reference"]
    write_if_changed(os.path.join(out, "app_localizations.h"),
                     write_abstract_header(schema, messages, texts[reference]))
    write_if_changed(os.path.join(out, "english_messages.h"), write_english_header(schema, messages))
    write_if_changed(os.path.join(out, "english_messages.cpp"),
                     write_english_source(schema, messages, compiled[reference]))
    write_if_changed(os.path.join(out, "message_table.cpp"), write_message_table(schema, messages))
    for locale in locales:
        write_if_changed(os.path.join(out, f"app_localizations_{locale.lower()}.h"),
                         write_locale_header(schema, messages, locale))
        write_if_changed(os.path.join(out, f"app_localizations_{locale.lower()}.cpp"),
                         write_locale_source(schema, messages, locale, compiled[locale], untranslated[locale]))
    return {locale: len(keys) for locale, keys in untranslated.items() if keys}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", required=True)
    parser.add_argument("--locales", required=True, help="folder of <locale>.json files")
    parser.add_argument("--out", required=True, help="folder that receives l10n/*.h and *.cpp")
    options = parser.parse_args()
    try:
        pending = generate(options.schema, options.locales, options.out)
    except CatalogueError as e:
        print(f"message catalogue: {e}", file=sys.stderr)
        return 1
    except (AttributeError, KeyError, TypeError) as e:
        print(f"message catalogue: a file does not have the expected shape ({type(e).__name__}: {e})",
              file=sys.stderr)
        return 1
    for locale, count in pending.items():
        print(f"message catalogue: {locale}: {count} keys not translated yet, English text used")
    return 0


if __name__ == "__main__":
    sys.exit(main())
