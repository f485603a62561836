#!/usr/bin/env python3
"""Tests of format_scenes.py: python3 tools/scene_format/test_format_scenes.py"""

import io
import os
import random
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout
from pathlib import Path
from unittest import mock

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, str(HERE))
import format_scenes as fs  # noqa: E402

TOOL = HERE / "format_scenes.py"
SCENES = HERE.parents[1] / "scenes"


def fmt(text):
    return fs.format_text(text)


def run_tool(*args):
    return subprocess.run([sys.executable, str(TOOL), *map(str, args)], capture_output=True, text=True)


class TempDir(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory()
        self.dir = Path(self._tmp.name)

    def tearDown(self):
        self._tmp.cleanup()

    def write(self, name, text):
        p = self.dir / name
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(text.encode("utf-8") if isinstance(text, str) else text)
        return p


class CommentsKept(unittest.TestCase):
    CASES = [
        ("line comment trailing a member",
         '{"a": 1, // one\n"b": 2}',
         '{\n  "a": 1, // one\n  "b": 2\n}\n'),
        ("own-line comment leads the member after it",
         '{"a": 1,\n// about b\n"b": 2}',
         '{\n  "a": 1,\n  // about b\n  "b": 2\n}\n'),
        ("block comment just before a key stays on its line",
         '{"a": 1, /* b! */ "b": 2}',
         '{\n  "a": 1,\n  /* b! */ "b": 2\n}\n'),
        ("comment on the opening bracket's line",
         '[ // points\n1, 2]',
         '[ // points\n  1,\n  2\n]\n'),
        ("comment before the closing bracket",
         '[1, 2\n// more to come\n]',
         '[\n  1,\n  2\n  // more to come\n]\n'),
        ("comments around the whole file",
         '// head\n{"a": 1} // tail\n/* foot */',
         '// head\n{"a": 1} // tail\n/* foot */\n'),
        ("a comment deep inside keeps every enclosing level multi-line",
         '{"a": {"b": [1 /* x */]}}',
         '{\n  "a": {\n    "b": [\n      1 /* x */\n    ]\n  }\n}\n'),
        ("an empty list with a note",
         '{"a": [ /* none yet */ ]}',
         '{\n  "a": [ /* none yet */ ]\n}\n'),
        ("multi-line block comment kept as written",
         '{\n/* two\n   lines */\n"a": 1}',
         '{\n  /* two\n   lines */\n  "a": 1\n}\n'),
        ("comment between key and value moves before the key",
         '{"a": // why\n 1}',
         '{\n  // why\n  "a": 1\n}\n'),
        ("a comment moves with its key when keys are reordered",
         '{"children": [], // later\n"name": "N" // first\n}',
         '{\n  "name": "N", // first\n  "children": [] // later\n}\n'),
    ]

    def test_comments_are_written_back_in_place(self):
        for what, text, want in self.CASES:
            with self.subTest(what):
                self.assertEqual(fmt(text), want)
                self.assertEqual(fmt(want), want)


class NumbersAndStringsExact(unittest.TestCase):
    def test_tokens_keep_their_source_text(self):
        tokens = ["0.1", "1e-3", "-0", "1E+3", "2.50", "-0.0", "12345678901234567890", "1.0000000000000001",
                  '"\\u00e9"', '"é"', '"\\/"', '"tab\\there"', '"\\ud83d\\ude00"', '"😀"', "true", "null"]
        out = fmt("[" + ",\n".join(tokens) + "]")
        self.assertEqual([t.text for t in fs.tokenize(out) if t.kind in ("num", "str", "lit")], tokens)

    def test_object_keys_keep_their_escapes(self):
        self.assertEqual(fmt('{"na\\u006de": "x", "\\"q\\"": 1}'), '{"na\\u006de": "x", "\\"q\\"": 1}\n')


class Idempotent(unittest.TestCase):
    def test_formatting_twice_changes_nothing_on_every_real_scene(self):
        files = sorted(SCENES.rglob("*.json"))
        self.assertTrue(files, "no scene files found under %s" % SCENES)
        for f in files:
            with self.subTest(f.relative_to(SCENES)):
                text = f.read_text(encoding="utf-8")
                once = fmt(text)
                self.assertIsNone(fs.verify(text, once))
                self.assertEqual(fmt(once), once)

    def test_random_documents_with_comments_round_trip(self):
        rng = random.Random(2027)
        for n in range(300):
            text = RandomDoc(rng).document()
            with self.subTest(n=n, text=text):
                once = fmt(text)
                self.assertIsNone(fs.verify(text, once))
                self.assertEqual(fmt(once), once)


class RandomDoc:
    """Scene-like JSON with comments and odd spacing between any two tokens."""
    KEYS = ["name", "prefab", "position", "scale", "type", "components", "children", "overrides", "size",
            "sprite", "a", "b", "name"]  # a repeated key on purpose
    SCALARS = ["0", "-0", "0.1", "1e-3", "3.25", "-12", '"Room/Shelf/Point2"', '"é\\u00e9"', "true", "null",
               '""', '"a long string that will not fit beside many others on a line of text"']

    def __init__(self, rng):
        self.rng = rng

    def gap(self):
        r = self.rng.random()
        if r < 0.08:
            return " // note %d\n" % self.rng.randrange(100)
        if r < 0.14:
            return " /* block\n  %d */ " % self.rng.randrange(100) if r < 0.10 else " /* b */ "
        return self.rng.choice(["", " ", "\n", "\n   ", "\t"])

    def value(self, depth):
        r = self.rng.random()
        if depth > 3 or r < 0.4:
            return self.rng.choice(self.SCALARS)
        n = self.rng.randrange(0, 25 if r < 0.55 else 5)
        if r < 0.7:
            return "[" + self.gap() + ("," + self.gap()).join(
                self.value(depth + 1) + self.gap() for _ in range(n)) + "]"
        members = ('"%s"%s:%s%s' % (self.rng.choice(self.KEYS), self.gap(), self.gap(), self.value(depth + 1))
                   for _ in range(n))
        return "{" + self.gap() + ("," + self.gap()).join(m + self.gap() for m in members) + "}"

    def document(self):
        return self.gap() + self.value(0) + self.gap()


class BrokenFilesRefused(TempDir):
    CASES = [
        # what, text, line, column
        ("trailing comma", '{"a": [1, 2,]}', 1, 13),
        ("missing comma", '{"a": 1\n "b": 2}', 2, 2),
        ("unterminated string", '{"a": "abc\n}', 1, 7),
        ("unterminated block comment", '{"a": 1}\n  /* no end', 2, 3),
        ("lone slash", '{"a": / 1}', 1, 7),
        ("NaN is not JSON", '[1, NaN]', 1, 5),
        ("leading zero", '[01]', 1, 2),
        ("bare dot", '[1.]', 1, 2),
        ("unknown escape", '["a\\q"]', 1, 4),
        ("lone surrogate", '["\\ud800x"]', 1, 3),
        ("lone low surrogate", '["\\udc00"]', 1, 3),
        ("raw tab in a string", '["a\tb"]', 1, 4),
        ("two values", '{} {}', 1, 4),
        ("empty file", '', 1, 1),
        ("only a comment", '// nothing\n', 2, 1),
        ("unclosed object", '{"a": {"b": 1}', 1, 15),
    ]

    def test_a_broken_file_is_named_with_its_position_and_left_as_it_was(self):
        for what, text, line, col in self.CASES:
            with self.subTest(what):
                p = self.write("broken.json", text)
                for check in ([], ["--check"]):
                    r = run_tool(*check, p)
                    self.assertEqual(r.returncode, 2, r.stderr)
                    self.assertIn("%s:%d:%d:" % (p, line, col), r.stderr)
                    self.assertEqual(p.read_bytes(), text.encode("utf-8"))
                self.assertEqual(os.listdir(self.dir), ["broken.json"])

    def test_text_that_is_not_utf8_is_refused_with_its_position(self):
        p = self.write("latin1.json", b'{\n  "name": "caf\xe9"\n}\n')
        r = run_tool(p)
        self.assertEqual(r.returncode, 2)
        self.assertIn("%s:2:15: not UTF-8" % p, r.stderr)
        self.assertEqual(p.read_bytes(), b'{\n  "name": "caf\xe9"\n}\n')

    def test_nesting_too_deep_is_an_error_not_a_crash(self):
        with self.assertRaises(fs.FormatError) as e:
            fmt("[" * 5000 + "]" * 5000)
        self.assertEqual((e.exception.line, e.exception.col), (1, fs.MAX_DEPTH + 1))

    def test_the_other_files_are_still_formatted(self):
        bad = self.write("a/bad.json", "{")
        good = self.write("a/good.json", '{"name":"x"}')
        r = run_tool(self.dir)
        self.assertEqual(r.returncode, 2)
        self.assertEqual(good.read_text(), '{"name": "x"}\n')
        self.assertEqual(bad.read_text(), "{")


class CheckMode(TempDir):
    def test_exit_codes_and_what_is_listed(self):
        formed = '{"name": "x"}\n'
        unformed = '{\n "name": "x"\n}\n'
        cases = [
            # what, files, exit status, files listed as not in form
            ("all in form", {"a.json": formed, "p/b.json": formed}, 0, []),
            ("one out of form", {"a.json": formed, "p/b.json": unformed}, 1, ["p/b.json"]),
            ("no final newline", {"a.json": formed.rstrip("\n")}, 1, ["a.json"]),
            ("windows line ends", {"a.json": formed.replace("\n", "\r\n")}, 1, ["a.json"]),
            ("a broken file outranks", {"a.json": unformed, "b.json": "[1,"}, 2, ["a.json"]),
        ]
        for what, files, status, listed in cases:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as d:
                    for name, text in files.items():
                        Path(d, name).parent.mkdir(parents=True, exist_ok=True)
                        Path(d, name).write_bytes(text.encode())
                    before = {n: Path(d, n).stat().st_mtime_ns for n in files}
                    r = run_tool("--check", d)
                    self.assertEqual(r.returncode, status, r.stdout + r.stderr)
                    self.assertEqual(sorted(line.split(": not in form")[0] for line in r.stdout.splitlines()),
                                     [str(Path(d, n)) for n in listed])
                    for name, text in files.items():
                        self.assertEqual(Path(d, name).read_bytes(), text.encode())
                        self.assertEqual(Path(d, name).stat().st_mtime_ns, before[name])
                    if status == 1:  # formatting then makes the check pass
                        self.assertEqual(run_tool(d).returncode, 0)
                        self.assertEqual(run_tool("--check", d).returncode, 0)

    def test_a_missing_path_is_an_error(self):
        r = run_tool("--check", self.dir / "nope.json")
        self.assertEqual(r.returncode, 2)
        self.assertIn("no such file or folder", r.stderr)

    def test_a_file_in_form_is_not_rewritten(self):
        p = self.write("a.json", '{"name": "x"}\n')
        os.utime(p, ns=(1, 1))
        self.assertEqual(run_tool(p).returncode, 0)
        self.assertEqual(p.stat().st_mtime_ns, 1)


class KeyOrder(unittest.TestCase):
    def keys(self, text, *path):
        v = fs.parse(fmt(text)).value
        for step in path:
            v = v.items[step].value
        return [fs._key_name(it.key) for it in v.items]

    def test_nodes_components_and_other_objects(self):
        node = ('{"children": [{"components": [], "x": 1, "name": "c"}], "components": [{"size": 1, "b": 2, '
                '"type": "T"}], "overrides": {"z": 1, "a": 2}, "extra": 1, "scale": 1, "rotation": 0, '
                '"position": 0, "active": true, "layer": "L", "tag": "t", "prefab": "p", "other": 2, "name": "n", '
                '"groups": ["g"]}')
        cases = [
            ("a node's keys", (), ["name", "prefab", "tag", "layer", "active", "position", "rotation", "scale",
                                   "groups", "extra", "other", "overrides", "components", "children"]),
            ("a child is a node", (13, 0), ["name", "x", "components"]),
            ("a component's type first", (12, 0), ["type", "size", "b"]),
            ("overrides keep file order", (11,), ["z", "a"]),
        ]
        for what, path, want in cases:
            with self.subTest(what):
                self.assertEqual(self.keys(node, *path), want)

    def test_scene_nodes_are_nodes_and_plain_values_keep_their_order(self):
        scene = '{"nodes": [{"position": 0, "name": "a", "v": {"type": 1, "name": 2}}], "name": "S"}'
        self.assertEqual(self.keys(scene), ["name", "nodes"])
        self.assertEqual(self.keys(scene, 1, 0), ["name", "position", "v"])
        self.assertEqual(self.keys(scene, 1, 0, 2), ["type", "name"])

    def test_repeated_keys_keep_their_order_so_the_last_still_wins(self):
        out = fmt('{"children": [], "name": "first", "tag": "t", "name": "last"}')
        self.assertEqual(out, '{"name": "first", "name": "last", "tag": "t", "children": []}\n')


class Layout(unittest.TestCase):
    def test_long_lists_wrap_in_as_few_lines_as_fit(self):
        for n, item in [(80, "1.25"), (30, '"Room/Shelf/Point2#CollisionShape"'), (7, '"' + "x" * 120 + '"')]:
            with self.subTest(item=item[:10]):
                lines = fmt('{"a": {"b": [' + ", ".join([item] * n) + "]}}").splitlines()
                self.assertEqual(lines[:3], ["{", '  "a": {', '    "b": ['])
                self.assertEqual(lines[-3:], ["    ]", "  }", "}"])
                rows = lines[3:-3]
                self.assertEqual(" ".join(r.strip() for r in rows), ", ".join([item] * n))
                for k, r in enumerate(rows):
                    self.assertTrue(r.startswith(" " * 6) and r[6] != " ")
                    if r.count(item) > 1:
                        self.assertLessEqual(len(r), fs.WIDTH)
                    if k < len(rows) - 1:  # the next item would not have fitted
                        self.assertGreater(len(r) + 1 + len(item) + 1, fs.WIDTH)

    def test_what_fits_goes_on_one_line(self):
        # As many "[1.5, 2.5, 3.5], " as fit after the indent; a text too long for a line
        # with its record around it.
        PER_LINE = (fs.WIDTH - 2 + 2) // len("[1.5, 2.5, 3.5], ")
        LONG = fs.WIDTH - 20
        cases = [
            ("a short list", '[1,\n2,\n3]', "[1, 2, 3]\n"),
            ("a short component",
             '[{"type": "SpriteView", "sprite": "s", "sortingOrder": 3}]',
             '[{"type": "SpriteView", "sprite": "s", "sortingOrder": 3}]\n'),
            ("empty containers", '{"a": [ ], "b": { }}', '{"a": [], "b": {}}\n'),
            ("small lists fill lines like numbers do",
             "[" + ", ".join(["[1.5, 2.5, 3.5]"] * (PER_LINE + 2)) + "]",
             "[\n  " + ", ".join(["[1.5, 2.5, 3.5]"] * PER_LINE) + ",\n  [1.5, 2.5, 3.5], [1.5, 2.5, 3.5]\n]\n"),
            ("a list holding a long record keeps one item a line",
             '[[1], {"type": "A", "text": "' + "y" * 60 + '"}, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]',
             '[\n  [1],\n  {"type": "A", "text": "' + "y" * 60 + '"},\n' + "".join("  %d,\n" % i for i in range(2, 14))
             + "  14\n]\n"),
            ("components stay one a line even when short",
             '{"name": "n", "components": [' + ", ".join(['{"type": "Spin"}'] * 7) + "]}",
             '{\n  "name": "n",\n  "components": [\n' + ",\n".join(['    {"type": "Spin"}'] * 7) + "\n  ]\n}\n"),
            ("short members of a long object share lines; nested parts get their own",
             '{"name": "Shelf", "position": [1, 2, 0], "scale": 0.5, "components": [{"type": "A", "text": "'
             + "y" * LONG + '"}]}',
             '{\n  "name": "Shelf", "position": [1, 2, 0], "scale": 0.5,\n  "components": [\n    {\n'
             '      "type": "A",\n      "text": "' + "y" * LONG + '"\n    }\n  ]\n}\n'),
        ]
        for what, text, want in cases:
            with self.subTest(what):
                self.assertEqual(fmt(text), want)

    def test_no_line_is_wider_than_needed_on_the_real_scenes(self):
        for f in sorted(SCENES.rglob("*.json")):
            out = fmt(f.read_text(encoding="utf-8"))
            for n, line in enumerate(out.splitlines(), 1):
                if len(line) > fs.WIDTH:
                    # only a single value too long for any line may overflow
                    toks = [t for t in fs.tokenize(line.strip().rstrip(",").rstrip("[{")) if t.kind in ("str", "num")]
                    self.assertLessEqual(len(toks), 2, "%s:%d is %d wide" % (f.name, n, len(line)))


class Verification(TempDir):
    def test_changes_beyond_layout_are_caught(self):
        before = '{"name": "a", "v": [0.1, "\\u00e9"]} // c\n'
        cases = [
            ("a number re-printed", '{"name": "a", "v": [0.10, "\\u00e9"]} // c\n'),
            ("an escape decoded", '{"name": "a", "v": [0.1, "é"]} // c\n'),
            ("list order changed", '{"name": "a", "v": ["\\u00e9", 0.1]} // c\n'),
            ("a comment dropped", '{"name": "a", "v": [0.1, "\\u00e9"]}\n'),
            ("a key dropped", '{"v": [0.1, "\\u00e9"]} // c\n'),
            ("not formatted", '{"name": "a",\n "v": [0.1, "\\u00e9"]} // c\n'),
        ]
        self.assertIsNone(fs.verify('{"v": [0.1,\n "\\u00e9"], "name": "a"} // c', before))
        for what, after in cases:
            with self.subTest(what):
                self.assertIsNotNone(fs.verify(before, after))

    def test_a_faulty_result_is_never_written(self):
        p = self.write("a.json", '{\n "v": [0.1, 2]\n}\n')
        err = io.StringIO()
        with mock.patch.object(fs, "format_text", return_value='{"v": [0.1]}\n'):
            self.assertEqual(fs.process(p, check=False, err=err), fs.Outcome.FAILED)
        self.assertIn("a fault of format_scenes.py", err.getvalue())
        self.assertEqual(p.read_text(), '{\n "v": [0.1, 2]\n}\n')

    def test_a_failed_write_leaves_the_file_and_no_temporary(self):
        p = self.write("a.json", '{\n "v": 1\n}\n')
        with mock.patch.object(fs.os, "replace", side_effect=OSError(28, "No space left on device")):
            self.assertEqual(fs.process(p, check=False, err=io.StringIO()), fs.Outcome.FAILED)
        self.assertEqual(p.read_text(), '{\n "v": 1\n}\n')
        self.assertEqual(os.listdir(self.dir), ["a.json"])

    def test_a_rewrite_keeps_the_file_mode(self):
        p = self.write("a.json", '{\n "v": 1\n}\n')
        p.chmod(0o640)
        with redirect_stdout(io.StringIO()), redirect_stderr(io.StringIO()):
            self.assertEqual(fs.main([str(p)]), 0)
        self.assertEqual(p.read_text(), '{"v": 1}\n')
        self.assertEqual(p.stat().st_mode & 0o777, 0o640)


if __name__ == "__main__":
    unittest.main()
