#!/usr/bin/env python3
"""Fails when an include crosses the layers the wrong way.

  python3 tools/checks/check_includes.py [--root DIR]

Rules, for the source files under src/, tests/ and bench/ of the root:
- a layer of src/ includes only itself and the layers below it (platform < sound, services and
  transitions, each a leaf < localization, over the services < game < menus < app);
- outside src/platform and tests/platform, no third-party header: only the standard library,
  the system's POSIX headers and the test and benchmark frameworks;
- outside src/platform and tests/platform, the engine layer is reached through the public
  header of each of its modules (platform/<module>/<module>.h, core.h, application.h,
  gl_renderer.h);
- no include climbs out of its folder with "..".
Prints one line "FILE:LINE: why" per broken include and exits 1 when there is any.
"""

import argparse
import os
import re
import sys

# The layers of src/, bottom first; a layer may include the ones it lists.
LAYERS = {
    "platform": {"platform"},
    "audio": {"platform", "audio"},
    "services": {"platform", "services"},
    "ui/transitions": {"platform", "ui/transitions"},
    "ui/localization": {"platform", "services", "ui/localization"},
    "game": {"platform", "audio", "services", "ui/transitions", "ui/localization", "game"},
    "ui/menus": {"platform", "audio", "services", "ui/transitions", "ui/localization", "game", "ui/menus"},
    "app": {"platform", "audio", "services", "ui/transitions", "ui/localization", "game", "ui/menus", "app"},
}
PUBLIC_PLATFORM = {"platform/core/core.h", "platform/app/application.h", "platform/render/gl/gl_renderer.h"}
# Angle includes allowed above the engine layer, besides the extension-less standard headers.
SYSTEM_HEADERS = {"unistd.h", "signal.h", "fcntl.h", "sys/types.h", "sys/wait.h", "sys/stat.h",
                  "gtest/gtest.h", "gmock/gmock.h", "benchmark/benchmark.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = (".h", ".hpp", ".cpp", ".cc")


def layer_of(path):
    """The layer a header path (or a src/-relative file path) belongs to, or None."""
    for layer in sorted(LAYERS, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def is_public_platform(header):
    parts = header.split("/")
    return header in PUBLIC_PLATFORM or (len(parts) == 3 and parts[2] == parts[1] + ".h")


def check_file(rel, text):
    """Yields (line, why) for each broken include of the file at rel (relative to the root)."""
    in_src = rel.startswith("src/")
    own = layer_of(rel[4:]) if in_src else None
    inside_platform = own == "platform" or rel.startswith("tests/platform/")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, header = m.groups()
        if ".." in header.split("/"):
            yield number, '"%s" climbs out of its folder' % header
            continue
        if kind == "<":
            if not inside_platform and "." in header and header not in SYSTEM_HEADERS:
                yield number, "<%s> is a third-party header; only the engine layer includes those" % header
            continue
        target = layer_of(header)
        if target is None:
            continue
        if own is not None and target not in LAYERS[own]:
            yield number, '"%s" is in %s, which %s may not include' % (header, target, own)
        elif target == "platform" and not inside_platform and not is_public_platform(header):
            yield number, '"%s" is inside the engine layer; include its module\'s public header' % header


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = ap.parse_args()
    root = os.path.normpath(args.root)
    problems = 0
    for top in ("src", "tests", "bench"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    for number, why in check_file(rel, f.read()):
                        print("%s:%d: %s" % (rel, number, why))
                        problems += 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
