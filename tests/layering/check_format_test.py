#!/usr/bin/env python3
"""scripts/check-format on small git repositories: which files a change touches, and the verdict.

Usage: check_format_test.py CHECK_FORMAT CLANG_FORMAT_CONFIG
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK_FORMAT = None
CONFIG = None

FORMATTED = "int answer() {\n    return 42;\n}\n"
BADLY_FORMATTED = "int   answer( ) {return 42;}\n"


def run(cwd, *args):
    return subprocess.run(list(args), cwd=cwd, capture_output=True, text=True, check=True)


class Repository:
    """A git repository in a temporary folder with the project's .clang-format."""

    def __init__(self, path):
        self.path = path
        run(path, "git", "init", "-q", "-b", "main")
        run(path, "git", "config", "user.email", "dev@localhost")
        run(path, "git", "config", "user.name", "dev")
        shutil.copy(CONFIG, os.path.join(path, ".clang-format"))
        self.write("README.md", "a repository\n")
        self.commit("start")

    def write(self, name, text):
        full = os.path.join(self.path, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def commit(self, message):
        run(self.path, "git", "add", "-A")
        run(self.path, "git", "commit", "-q", "-m", message)

    def check(self, *args, path=None):
        return subprocess.run([sys.executable, CHECK_FORMAT, *args, path or self.path], capture_output=True,
                              text=True)


class CheckFormatTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="check_format_")
        os.mkdir(os.path.join(self.folder, "repo"))
        self.repo = Repository(os.path.join(self.folder, "repo"))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_the_last_commit_is_the_change_of_a_checkout_with_nothing_beyond_its_upstream(self):
        cases = [
            {"name": "formatted file", "text": FORMATTED, "path": "src/a/Answer.cpp", "fails": False},
            {"name": "badly formatted header", "text": BADLY_FORMATTED, "path": "src/a/Answer.h", "fails": True},
            {"name": "badly formatted test", "text": BADLY_FORMATTED, "path": "tests/AnswerTest.cpp", "fails": True},
            {"name": "not C++", "text": BADLY_FORMATTED, "path": "src/a/answer.txt", "fails": False},
            {"name": "outside the checked folders", "text": BADLY_FORMATTED, "path": "third/x.cpp", "fails": False},
        ]
        for case in cases:
            with self.subTest(case["name"]):
                self.repo.write(case["path"], case["text"])
                self.repo.commit(case["name"])
                result = self.repo.check()
                self.assertEqual(result.returncode, 1 if case["fails"] else 0, result.stdout + result.stderr)
                if case["fails"]:
                    self.assertIn(case["path"], result.stdout)
                # The next case's commit no longer touches this file.
                os.remove(os.path.join(self.repo.path, case["path"]))
                self.repo.commit("remove " + case["name"])

    def test_a_badly_formatted_file_the_change_does_not_touch_passes(self):
        self.repo.write("src/Old.cpp", BADLY_FORMATTED)
        self.repo.commit("old code")
        self.repo.write("src/New.cpp", FORMATTED)
        self.repo.commit("new code")
        result = self.repo.check()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("1 touched", result.stdout)

    def test_uncommitted_edits_and_new_files_are_part_of_the_change(self):
        self.repo.write("src/Kept.cpp", FORMATTED)
        self.repo.commit("kept")
        self.repo.write("src/Other.cpp", FORMATTED)
        self.repo.commit("other")
        self.repo.write("src/Kept.cpp", BADLY_FORMATTED)
        self.repo.write("src/Untracked.h", BADLY_FORMATTED)
        result = self.repo.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("src/Kept.cpp", result.stdout)
        self.assertIn("src/Untracked.h", result.stdout)
        self.assertIn("clang-format -i", result.stdout)

    def test_a_branch_is_checked_from_where_it_left_its_upstream(self):
        self.repo.write("src/Early.cpp", FORMATTED)
        self.repo.commit("early")
        clone = os.path.join(self.folder, "clone")
        run(self.folder, "git", "clone", "-q", self.repo.path, clone)
        branch = Repository.__new__(Repository)
        branch.path = clone
        run(clone, "git", "config", "user.email", "dev@localhost")
        run(clone, "git", "config", "user.name", "dev")
        # A fresh clone: its last commit is the change, and it is formatted.
        self.assertEqual(branch.check().returncode, 0)
        branch.write("src/First.cpp", BADLY_FORMATTED)
        branch.commit("first")
        branch.write("src/Second.cpp", FORMATTED)
        branch.commit("second")
        result = branch.check()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn("src/First.cpp", result.stdout)
        self.assertNotIn("src/Second.cpp", result.stdout)
        # An explicit base measures from there instead.
        self.assertEqual(branch.check("--base", "HEAD^").returncode, 0)


if __name__ == "__main__":
    CHECK_FORMAT, CONFIG = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
