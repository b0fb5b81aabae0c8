#!/usr/bin/env python3
"""Writes the application's desktop entry, taking its generic name and comment in every
locale entry from the message catalogue (app/l10n), so the launcher shows the same words
as the application.

    generate_desktop_entry.py --schema messages.schema.json --locales <dir> --app-id <id>
                              --exec <program> --wm-class <class> --out <file>
"""
import argparse
import json
import os
import sys

# Catalogue entries whose name is not a POSIX locale name as desktop entries write it.
DESKTOP_LOCALE_NAMES = {"zh_Hans": "zh_CN"}
LOCALISED_KEYS = {"GenericName": "desktopEntryGenericName", "Comment": "desktopEntryComment"}


def load_messages(locales_dir, locale):
    with open(os.path.join(locales_dir, locale + ".json"), encoding="utf-8") as f:
        return json.load(f).get("messages", {})


def text_in(locale, key, schema, locales_dir, reference):
    """The text `locale` shows for `key`: its own, else its base entry's, else the reference's."""
    chain = [locale]
    variant = schema.get("variants", {}).get(locale)
    if variant:
        chain.append(variant["base"])
    chain.append(reference)
    for entry in chain:
        text = load_messages(locales_dir, entry).get(key)
        if isinstance(text, str):
            return text
    sys.exit(f"{key}: no text for {locale}")


def escape(value):
    # Desktop entry values: a backslash, a newline and a tab are written as escapes.
    return value.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def entry_text(schema, locales_dir, app_id, program, wm_class):
    reference = schema["reference"]
    lines = [
        "[Desktop Entry]",
        "Type=Application",
        "Version=1.4",
        "Name=Tovrin",
    ]
    for field, key in LOCALISED_KEYS.items():
        lines.append(f"{field}={escape(text_in(reference, key, schema, locales_dir, reference))}")
        for locale in schema["locales"]:
            if locale == reference:
                continue
            name = DESKTOP_LOCALE_NAMES.get(locale, locale)
            lines.append(f"{field}[{name}]={escape(text_in(locale, key, schema, locales_dir, reference))}")
    lines += [
        f"Icon={app_id}",
        f"Exec={program}",
        "Terminal=false",
        "Categories=Graphics;Photography;",
        "Keywords=photo;duplicate;similar;cleanup;",
        # X11's window class is the application name (QCoreApplication::applicationName);
        # Wayland matches the window to this entry through its file name instead.
        f"StartupWMClass={wm_class}",
        "StartupNotify=true",
    ]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--schema", required=True)
    parser.add_argument("--locales", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--exec", required=True, dest="program")
    parser.add_argument("--wm-class", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.schema, encoding="utf-8") as f:
        schema = json.load(f)
    text = entry_text(schema, args.locales, args.app_id, args.program, args.wm_class)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
