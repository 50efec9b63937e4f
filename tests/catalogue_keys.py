#!/usr/bin/python3
"""Checks the shipped UI text catalogue for the mistakes a translator can make by hand.

Usage: /usr/bin/python3 tests/catalogue_keys.py [path/to/VorpSL4700Meshwright.ini]
Exits 0 when the catalogue is consistent, 1 (listing every problem) when it is not.

Values are read the way the program reads them: trimmed, one pair of outer quotes stripped,
keys matched regardless of letter case, the first occurrence of a key winning.
"""
import pathlib
import sys

SECTIONS = ["English", "Deutsche", "French", "Spanish", "Italian", "Swedish", "Japanese",
            "Korean", "Simplified Chinese", "Traditional Chinese"]
# Read in the Japanese section only, by the main window, to pick the font face.
JAPANESE_ONLY_KEYS = {"_font"}
FONT_FACE_MAX_BYTES = 13
# Texts copied into the tray tip, which holds 127 characters and a terminator.
TRAY_TIP_KEYS = ["_TrayIconCaption", "_LblStartupCheckingCaption", "_LblInternetFail0Caption",
                 "_LblRouterFail0Caption"]
TRAY_TIP_MAX_BYTES = 126
# Each rule editor tells Add from Edit only when its two titles differ.
ADD_EDIT_TITLES = [("_ParentalControlFrmAddCaption", "_ParentalControlFrmEditCaption"),
                   ("_MACAccessControlFrmAddCaption", "_MACAccessControlFrmEditCaption"),
                   ("_GamingEditFrmAddCaption", "_GamingEditFrmEditCaption")]


def reader_value(raw):
    value = raw.strip(" \t\r")
    if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
        value = value[1:-1]
    return value


def parse(data, problems):
    """Section name -> {folded key: (key as written, value)}, in file order."""
    if data.startswith(b"\xef\xbb\xbf"):
        problems.append("file starts with a byte order mark")
    if b"\r" in data:
        problems.append("file has CR characters (LF line ends expected)")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        problems.append(f"file is not valid UTF-8: {error}")
        return {}
    sections = {}
    current = None
    for number, line in enumerate(text.split("\n"), start=1):
        stripped = line.strip(" \t\r")
        if not stripped or stripped.startswith(";"):
            continue
        if stripped.startswith("["):
            name = stripped[1:stripped.find("]")] if "]" in stripped else None
            if name is None:
                problems.append(f"line {number}: section header without ']'")
            elif name in sections:
                problems.append(f"line {number}: section [{name}] appears twice")
            current = sections.setdefault(name, {}) if name is not None else None
            continue
        if current is None or "=" not in stripped:
            problems.append(f"line {number}: not a key=value line inside a section: {line!r}")
            continue
        key, raw = stripped.split("=", 1)
        key = key.strip(" \t")
        if key.lower() in current:
            problems.append(f"line {number}: key {key} appears twice in its section")
            continue
        current[key.lower()] = (key, reader_value(raw))
    return sections


def check(sections, problems):
    if list(sections) != SECTIONS:
        problems.append(f"sections are {list(sections)}, expected {SECTIONS} in that order")
    english = sections.get("English", {})
    for name in SECTIONS:
        section = sections.get(name)
        if section is None:
            continue
        expected = set(english) - JAPANESE_ONLY_KEYS
        present = set(section) - JAPANESE_ONLY_KEYS
        for key in sorted(expected - present):
            problems.append(f"[{name}] lacks {english[key][0]}")
        for key in sorted(present - expected):
            problems.append(f"[{name}] has {section[key][0]}, which [English] lacks")
        for key in sorted(expected & present):
            if english[key][1] and not section[key][1]:
                problems.append(f"[{name}] {section[key][0]} is empty")
        for key in TRAY_TIP_KEYS:
            size = len(section.get(key.lower(), ("", ""))[1].encode("utf-8"))
            if size > TRAY_TIP_MAX_BYTES:
                problems.append(f"[{name}] {key} is {size} bytes, the tray tip takes {TRAY_TIP_MAX_BYTES}")
        for add, edit in ADD_EDIT_TITLES:
            if section.get(add.lower(), ("", ""))[1] == section.get(edit.lower(), ("", ""))[1]:
                problems.append(f"[{name}] {add} and {edit} are the same text")
        if name != "Japanese":
            for key in JAPANESE_ONLY_KEYS & set(section):
                problems.append(f"[{name}] has {section[key][0]}, which only [Japanese] uses")
    font = sections.get("Japanese", {}).get("_font")
    if font is None or not font[1]:
        problems.append("[Japanese] lacks _Font")
    elif len(font[1].encode("utf-8")) > FONT_FACE_MAX_BYTES:
        problems.append(f"[Japanese] _Font {font[1]!r} is longer than {FONT_FACE_MAX_BYTES} bytes")


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "resources" / "VorpSL4700Meshwright.ini"
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    problems = []
    sections = parse(path.read_bytes(), problems)
    check(sections, problems)
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{path.name}: {len(SECTIONS)} sections, {len(sections.get('English', {}))} keys each, consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main())
