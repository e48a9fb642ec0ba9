#!/usr/bin/env python3
"""Runs scripts/check-layers on small generated trees: a clean one, then one breach per rule."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../scripts/check-layers")

SUBSYSTEM_MAP = """# src/

| order | subsystem | name |
|---|---|---|
| 1 | 1 | core services |
| 2 | 6 | game screen |
| 3 | 5 | application shell |

| path | subsystem | what it holds |
|---|---|---|
| `Entry` | 5 | the entry object |
| `boot/` | 5 | the boot graph |
| `boot/Signal` | 1 | the boot signal class |
| `common/` | 1 | shared state |
| `ui/` | 6 | the screen |
"""

# A platform of three modules, core <- anim <- skel, plus gfx (a module that may use SDL and GL),
# and one app folder under src/, as the real tree lays them out.
BASE = {
    "platform/core/CMakeLists.txt": "velloran_platform_module(core\n  SOURCES Signal.cpp\n)\n",
    "platform/core/Signal.h": "#pragma once\n#include <vector>\n",
    "platform/anim/CMakeLists.txt": "velloran_platform_module(anim\n  SOURCES Tween.cpp\n  DEPS pf::core\n)\n",
    "platform/anim/Tween.h": '#pragma once\n#include "platform/core/Signal.h"\n',
    "platform/skel/CMakeLists.txt":
        "velloran_platform_module(skel\n  SOURCES Armature.cpp\n  DEPS pf::anim\n  PRIVATE_DEPS pf::gfx\n)\n",
    "platform/skel/Armature.cpp": '#include "platform/skel/Armature.h"\n#include "platform/core/Signal.h"\n'
                                  '#include "platform/gfx/Renderer.h"\n',
    "platform/skel/Armature.h": '#pragma once\n#include "platform/anim/Tween.h"\n',
    "platform/gfx/CMakeLists.txt": "velloran_platform_module(gfx\n  SOURCES Renderer.cpp\n  DEPS SDL2::SDL2)\n",
    "platform/gfx/Renderer.h": "#pragma once\n#include <SDL.h>\n#include <GLES2/gl2.h>\n",
    "src/common/Model.h": '#pragma once\n#include "platform/skel/Armature.h"\n#include "common/Other.h"\n',
    "src/common/Other.h": "#pragma once\n",
    # Three subsystems whose order is not their numbering: 1, then 6, then 5 on top. boot/ is the
    # shell's, but its signal class is a file entry of subsystem 1.
    "src/README.md": SUBSYSTEM_MAP,
    "src/ui/Button.h": '#pragma once\n#include "common/Other.h"\n#include "boot/Signal.h"\n',
    "src/boot/Graph.cpp": '#include "boot/Graph.h"\n#include "ui/Button.h"\n#include "common/Model.h"\n',
    "src/boot/Graph.h": '#pragma once\n#include "boot/Signal.h"\n',
    "src/boot/Signal.h": '#pragma once\n#include "common/Other.h"\n',
    "src/Entry.cpp": '#include "boot/Graph.h"\n',
    "app/Main.cpp": '#include <SDL.h>\n#include "common/Model.h"\n',
    "tests/src/ModelTest.cpp": '#include <curl/curl.h>\n#include "tests/support/Fixture.h"\n',
}

CASES = [
    # (what breaks, file, text, words the report must contain)
    ("platform module includes src/", "platform/anim/Uses.cpp", '#include "common/Model.h"\n',
     ["platform/anim/Uses.cpp:1", "src/"]),
    ("platform module includes the stand-in server", "platform/core/Bad.h", '#include "devserver/Server.h"\n',
     ["platform/core/Bad.h:1", "devserver/"]),
    ("lower module includes a higher one", "platform/core/Up.h", '#pragma once\n#include "platform/anim/Tween.h"\n',
     ["platform/core/Up.h:2", "pf::anim"]),
    ("module includes one it does not depend on", "platform/anim/Side.cpp", '#include "platform/gfx/Renderer.h"\n',
     ["platform/anim/Side.cpp:1", "pf::gfx"]),
    ("SDL outside the five modules", "platform/skel/Input.cpp", "#include <SDL2/SDL_events.h>\n",
     ["platform/skel/Input.cpp:1", "SDL2/SDL_events.h"]),
    ("GL in src/", "src/common/Draw.cpp", "#include <GLES2/gl2.h>\n", ["src/common/Draw.cpp:1", "GLES2/gl2.h"]),
    ("curl in src/", "src/common/Fetch.cpp", '#include "common/Other.h"\n#include <curl/curl.h>\n',
     ["src/common/Fetch.cpp:2", "curl/curl.h"]),
    ("SDL_mixer in a platform module", "platform/anim/Beep.cpp", "#include <SDL_mixer.h>\n",
     ["platform/anim/Beep.cpp:1", "SDL_mixer.h"]),
    ("src/ includes the app", "src/common/Boot.cpp", '#include "app/AppLoop.h"\n', ["src/common/Boot.cpp:1", "app/"]),
    ("src/ includes test support", "src/common/Hook.h", '#include "tests/support/Fixture.h"\n',
     ["src/common/Hook.h:1", "tests/"]),
    ("a subsystem includes one after it in the order", "src/common/Up.cpp",
     '#include "common/Other.h"\n#include "ui/Button.h"\n', ["src/common/Up.cpp:2", "subsystem 1", "subsystem 6"]),
    ("a lower number after a higher one in the order", "src/ui/Back.cpp", '#include "boot/Graph.h"\n',
     ["src/ui/Back.cpp:1", "subsystem 6", "subsystem 5"]),
    ("a class of a shared folder outside its file entry", "src/common/Start.h", '#include "boot/Graph.h"\n',
     ["src/common/Start.h:1", "subsystem 1", "boot/Graph.h"]),
    ("a package folder the map does not list", "src/store/Coin.h", '#pragma once\n#include "common/Other.h"\n',
     ["src/store/", "src/README.md"]),
    ("a file at the top of src/ the map does not list", "src/Stray.cpp", '#include "common/Other.h"\n',
     ["src/Stray.cpp", "src/README.md"]),
    ("the map lists a folder that is not there", "src/README.md",
     SUBSYSTEM_MAP + "| `gone/` | 1 | nothing |\n", ["`gone/`"]),
]


def write_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, check=False)


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, BASE)
            result = run_checker(root)
            self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_tree_without_the_subsystem_map_fails(self):
        with tempfile.TemporaryDirectory() as root:
            files = dict(BASE)
            del files["src/README.md"]
            write_tree(root, files)
            result = run_checker(root)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("src/README.md", result.stderr)

    def test_each_breach_fails_and_names_the_file_and_line(self):
        for what, relative, text, words in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**BASE, relative: text})
                result = run_checker(root)
                self.assertEqual(result.returncode, 1, f"{what}: {result.stderr}")
                breaches = [line for line in result.stderr.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(len(breaches), 1, result.stderr)
                for word in words:
                    self.assertIn(word, breaches[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
