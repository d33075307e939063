#!/usr/bin/env python3
"""The include check on small planted trees: each broken include is found and named, and a
tree that keeps the layers passes."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "checks", "check_includes.py")

GOOD = {
    "src/platform/core/core.h": '#include "platform/core/log.h"\n#include <nlohmann/json.hpp>\n',
    "src/platform/physics/physics.cpp": '#include <btBulletDynamicsCommon.h>\n#include "platform/core/core.h"\n',
    "src/audio/sound.cpp": '#include "audio/sound.h"\n#include "platform/core/core.h"\n#include <vector>\n',
    "src/game/play/ui.cpp": '#include "audio/sound.h"\n#include "ui/transitions/anims.h"\n',
    "src/ui/menus/menu.cpp": '#include "game/play/ui.h"\n',
    "src/app/main.cpp": '#include "ui/menus/menu.h"\n#include "platform/window/window.h"\n#include <unistd.h>\n',
    "tests/platform/prefs/store_test.cpp": '#include <sqlite3.h>\n#include "platform/prefs/detail.h"\n',
    "tests/game/play_test.cpp": '#include <gtest/gtest.h>\n#include "app/harness.h"\n',
}

# (what, file, text, expected part of the line)
BAD = [
    ("an upward include from a leaf", "src/audio/bad.cpp", '#include "game/play/ui.h"\n',
     'src/audio/bad.cpp:1: "game/play/ui.h" is in game, which audio may not include'),
    ("play reaching up to the menus", "src/game/play/bad.cpp", '#include <string>\n#include "ui/menus/menu.h"\n',
     'src/game/play/bad.cpp:2: "ui/menus/menu.h" is in ui/menus, which game may not include'),
    ("one leaf including another", "src/services/bad.cpp", '#include "audio/sound.h"\n',
     "which services may not include"),
    ("the engine layer including the game", "src/platform/render/bad.cpp", '#include "game/play/ui.h"\n',
     "which platform may not include"),
    ("a third-party header in game code", "src/game/bad.cpp", '#include <SDL2/SDL.h>\n',
     "src/game/bad.cpp:1: <SDL2/SDL.h> is a third-party header"),
    ("a third-party header in a game test", "tests/game/bad_test.cpp", '#include <sqlite3.h>\n',
     "<sqlite3.h> is a third-party header"),
    ("an engine module's inside from game code", "src/game/bad.cpp", '#include "platform/physics/bullet_world.h"\n',
     "is inside the engine layer; include its module's public header"),
    ("a relative climb", "src/game/bad.cpp", '#include "../ui/menus/menu.h"\n', "climbs out of its folder"),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


class IncludeCheck(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        code, out = run(GOOD)
        self.assertEqual((code, out), (0, ""))

    def test_each_broken_include_is_reported_alone(self):
        for what, rel, text, expected in BAD:
            with self.subTest(what):
                code, out = run({**GOOD, rel: text})
                self.assertEqual(code, 1, out)
                self.assertEqual(len(out.splitlines()), 1, out)
                self.assertIn(expected, out)


if __name__ == "__main__":
    unittest.main()
