#!/usr/bin/env python3
"""Writes the shipped sound definitions, assets/sounds/*.json: every clip as synthesizer text."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import crowd  # noqa: E402
import impacts  # noqa: E402
import interface  # noqa: E402
import music  # noqa: E402
import weapons  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))

# In this order: the noise seeds follow it.
FILES = {
    "weapons.json": weapons.CLIPS,
    "impacts.json": impacts.CLIPS,
    "crowd.json": crowd.CLIPS,
    "interface.json": interface.CLIPS,
    "music.json": music.CLIPS,
}


def dump(defs):
    """One clip per block, one tone per line: readable, and diffs stay small."""
    out = ["{"]
    for ci, (name, d) in enumerate(defs):
        head = {k: v for k, v in d.items() if k != "tones"}
        head_s = ", ".join('"%s": %s' % (k, json.dumps(v)) for k, v in head.items())
        out.append('  "%s": {' % name)
        out.append("    %s," % head_s)
        out.append('    "tones": [')
        for ti, t in enumerate(d["tones"]):
            comma = "," if ti + 1 < len(d["tones"]) else ""
            out.append("      " + json.dumps(t, separators=(", ", ": ")) + comma)
        out.append("    ]")
        out.append("  }" + ("," if ci + 1 < len(defs) else ""))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    """build.py [--check] [DIR]: writes the files into DIR (assets/sounds), or with --check
    exits 1 when a committed file differs from what this script makes."""
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    out = args[0] if args else OUT
    os.makedirs(out, exist_ok=True)
    stale = []
    for fname, clips in FILES.items():
        defs = [(name, fn()) for name, fn in clips]
        text = dump(defs)
        json.loads(text)
        path = os.path.join(out, fname)
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(fname)
            continue
        with open(path, "w") as f:
            f.write(text)
        print(fname, len(defs), "clips", sum(len(d["tones"]) for _, d in defs), "tones")
    if stale:
        print("out of date (run tools/sounds/build.py):", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
