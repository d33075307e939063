#!/usr/bin/env python3
"""Writes the shipped scenes under assets/scenes from the content modules beside this file.

  python3 tools/content/build.py          write the scenes
  python3 tools/content/build.py --check  exit 1 when a committed scene differs from its source
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import localize  # noqa: E402
import login  # noqa: E402
import scene  # noqa: E402
import screens  # noqa: E402
import startup  # noqa: E402
import themes  # noqa: E402
import ui_scene  # noqa: E402

SCENES_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "scenes"))


def scenes():
    """Scene name -> scene dict, in the order of the scene list."""
    # The start-up scene comes first: a plain start loads the first scene of the list.
    out = {name: build() for name, build in startup.SCENES.items()}
    # After "BaseScene" until the player has signed in with the social network.
    out.update({name: build() for name, build in login.SCENES.items()})
    out["UIScene"] = ui_scene.build(themes.LEVEL_TABLE, themes.THEMES)
    for theme in themes.THEMES:
        out[theme["scene"]] = themes.build(theme)
    for name, build in screens.SCENES.items():
        out[name] = build()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--out", default=SCENES_DIR)
    args = ap.parse_args()

    built = scenes()
    keys = [key for s in built.values() for key in localize.bind(s)]
    untranslated = localize.missing(keys + localize.code_keys())
    for key, language in untranslated:
        print("no %s text for %r in %s" % (language, key, os.path.relpath(localize.TABLE)), file=sys.stderr)
    files = {name + ".json": scene.render(s) for name, s in built.items()}
    # The demo range stays in the list for the renderer's own demo and benchmarks.
    files["scenes.json"] = scene.render({"scenes": list(built) + ["Demo"]})

    stale = []
    for name, text in files.items():
        target = os.path.join(args.out, name)
        old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if old == text:
            continue
        if args.check:
            stale.append(name)
        else:
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote", os.path.relpath(target))
    if stale:
        print("out of date (run tools/content/build.py):", ", ".join(stale), file=sys.stderr)
    return 1 if stale or (args.check and untranslated) else 0


if __name__ == "__main__":
    sys.exit(main())
