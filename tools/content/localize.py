"""Binds the scenes' words to the translation table.

Every interface or world text that holds a word gets an observer keyed by its English text, so
it follows the player's language. Texts the game writes itself (scores, level names, the
wheel's counter) are made with `translate=False` and left alone: the code looks its words up
as it writes them.
"""

import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE = os.path.join(ROOT, "assets", "localization", "MultiLanguageData.txt")
# The code's own lookups of a written-out English text.
LOOKUP = re.compile(r'Localized\("((?:[^"\\]|\\.)*)"\)')
KEEP = "_keep_text"
# The observer sets the interface text on its object, or the world text when it has none.
TEXTS = ("Text", "TextMesh")
WORD = re.compile(r"[^\W\d_]{2,}")


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def bind(scene):
    """Adds the observers to the scene in place; returns the keys it used."""
    keys = []
    for o in _walk(scene.get("objects", [])):
        comps = o.get("components", [])
        for c in list(comps):
            if c.get("type") not in TEXTS:
                continue
            value = c.get("fields", {}).get("text", "")
            if c.pop(KEEP, False) or not WORD.search(value):
                continue
            comps.append({"type": "UITextObserver", "fields": {"key": value}})
            keys.append(value)
    return keys


def code_keys(src=os.path.join(ROOT, "src")):
    """The English texts the game's code looks up by name."""
    keys = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    keys += LOOKUP.findall(f.read())
    return keys


def read_table(path=TABLE):
    """Language names and {key: [text per language]} of the translation table."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    languages = [cell.strip().upper() for cell in lines[0].split("\t")[1:]]
    table = {}
    for line in lines[1:]:
        cells = line.rstrip("\r").split("\t")
        if cells[0]:
            table.setdefault(cells[0], cells[1:])
    return languages, table


def missing(keys, path=TABLE):
    """(key, language) pairs the table has no text for."""
    languages, table = read_table(path)
    out = []
    for key in sorted(set(keys)):
        texts = table.get(key, [])
        for i, name in enumerate(languages):
            if i >= len(texts) or not texts[i].strip():
                out.append((key, name))
    return out
