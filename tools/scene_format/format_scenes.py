#!/usr/bin/env python3
"""Formats Boohouse scene files in place, in the one form every scene file is kept in.

  format_scenes.py [--check] [FILES or folders...]     (default: the repo's scenes/)

The scene loader reads JSON with // and /* */ comments, so this reads the same and
keeps every comment next to what it was written beside. Numbers and strings are
written back exactly as they were typed; only layout and the order of a node's keys
change. Before a file is written, its value is compared token for token with the
original, and the file is left alone if anything but layout would change.

Exit status: 0 all in form (or formatted), 1 --check found files out of form,
2 a file could not be read or parsed (it is left untouched).
"""

import argparse
import json
import os
import sys
import tempfile
from pathlib import Path

WIDTH = 120  # the C++ sources' limit too (.clang-format)
INDENT = "  "
MAX_DEPTH = 200
SHORT = 48  # the longest value that shares a line with other members

# A node's well-known keys lead, in this order (a scene file's groups table before its
# nodes); its parts come last, children at the end.
NODE_HEAD = ("name", "prefab", "tag", "layer", "active", "position", "rotation", "scale", "groups")
NODE_TAIL = ("overrides", "components", "children")


class FormatError(Exception):
    def __init__(self, line, col, message):
        super().__init__(message)
        self.line, self.col, self.message = line, col, message


# ---- reading ---------------------------------------------------------------------

class Token:
    __slots__ = ("kind", "text", "line", "col", "end_line", "trailing", "inline")

    def __init__(self, kind, text, line, col, end_line):
        self.kind, self.text, self.line, self.col, self.end_line = kind, text, line, col, end_line
        self.trailing = False  # comments only: it ends the line of what it follows
        self.inline = False    # block comments only: the item it precedes follows on its line


def _describe(tok):
    if tok.kind == "eof":
        return "the end of the file"
    text = tok.text if len(tok.text) <= 20 else tok.text[:17] + "..."
    return repr(text)


def tokenize(text):
    toks = []
    i, n, line, line_start = 0, len(text), 1, 0

    def err(at, message):
        raise FormatError(line, at - line_start + 1, message)

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            line_start = i
            continue
        if c in " \t\r":
            i += 1
            continue
        col = i - line_start + 1
        if c in "{}[]:,":
            toks.append(Token(c, c, line, col, line))
            i += 1
        elif c == '"':
            j = i + 1
            while True:
                if j >= n or text[j] == "\n":
                    err(i, "unterminated string")
                ch = text[j]
                if ch == '"':
                    break
                if ord(ch) < 0x20:
                    err(j, "control character U+%04X inside a string (write it as an escape)" % ord(ch))
                if ch == "\\":
                    e = text[j + 1] if j + 1 < n else ""
                    if e in '"\\/bfnrt':
                        j += 2
                        continue
                    if e != "u":
                        err(j, "invalid escape '\\%s' in a string" % e)
                    hexs = text[j + 2:j + 6]
                    if len(hexs) < 4 or any(h not in "0123456789abcdefABCDEF" for h in hexs):
                        err(j, "'\\u' must be followed by four hex digits")
                    cp = int(hexs, 16)
                    if 0xDC00 <= cp <= 0xDFFF:
                        err(j, "lone low surrogate '\\u%s' in a string" % hexs)
                    if 0xD800 <= cp <= 0xDBFF:
                        low = text[j + 6:j + 12]
                        if not (low[:2] == "\\u" and len(low) == 6
                                and all(h in "0123456789abcdefABCDEF" for h in low[2:])
                                and 0xDC00 <= int(low[2:], 16) <= 0xDFFF):
                            err(j, "high surrogate '\\u%s' must be followed by a low surrogate" % hexs)
                        j += 12
                        continue
                    j += 6
                    continue
                j += 1
            toks.append(Token("str", text[i:j + 1], line, col, line))
            i = j + 1
        elif c == "-" or c.isdigit():
            j = i + 1 if c == "-" else i
            if j < n and text[j] == "0":
                j += 1
            elif j < n and text[j] in "123456789":
                while j < n and text[j].isdigit() and text[j].isascii():
                    j += 1
            else:
                err(i, "a number needs a digit after '-'")
            if j < n and text[j] == ".":
                j += 1
                if not (j < n and text[j] in "0123456789"):
                    err(i, "a number needs a digit after '.'")
                while j < n and text[j] in "0123456789":
                    j += 1
            if j < n and text[j] in "eE":
                j += 1
                if j < n and text[j] in "+-":
                    j += 1
                if not (j < n and text[j] in "0123456789"):
                    err(i, "a number needs a digit in its exponent")
                while j < n and text[j] in "0123456789":
                    j += 1
            if j < n and (text[j].isalnum() or text[j] in "._"):
                err(i, "malformed number %r" % text[i:j + 1])
            toks.append(Token("num", text[i:j], line, col, line))
            i = j
        elif c.isalpha():
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if word not in ("true", "false", "null"):
                err(i, "unexpected word %r (only true, false and null are allowed)" % word[:20])
            toks.append(Token("lit", word, line, col, line))
            i = j
        elif c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            toks.append(Token("comment", text[i:j].rstrip(), line, col, line))
            i = j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                err(i, "unterminated /* comment")
            body = text[i:j + 2]
            start_line = line
            line += body.count("\n")
            if "\n" in body:
                line_start = i + body.rfind("\n") + 1
            toks.append(Token("comment", body, start_line, col, line))
            i = j + 2
        else:
            err(i, "unexpected character %r" % c)
    toks.append(Token("eof", "", line, i - line_start + 1, line))

    # A comment trails what it follows when it shares that line and nothing but
    # other comments, a comma or a closing bracket comes after it on its own line.
    following = [None] * len(toks)  # the next token that is not a comment
    for k in range(len(toks) - 1, -1, -1):
        following[k] = toks[k] if toks[k].kind != "comment" else following[k + 1]
    for k, t in enumerate(toks):
        if t.kind != "comment":
            continue
        last = toks[k - 1] if k else None
        nxt = following[k]
        t.trailing = (last is not None and last.end_line == t.line
                      and (last.kind != "comment" or last.trailing)
                      and (nxt.kind == "eof" or nxt.line > t.end_line or nxt.kind in ",]}"))
        t.inline = (not t.trailing and t.text.startswith("/*") and t.line == t.end_line
                    and nxt.kind != "eof" and nxt.line == t.line)
    return toks


class Scalar:
    __slots__ = ("text",)

    def __init__(self, text):
        self.text = text


class Item:
    """An array element or an object member with the comments written around it."""
    __slots__ = ("key", "value", "leading", "trailing")

    def __init__(self, key=None, value=None, leading=None):
        self.key, self.value = key, value
        self.leading = leading or []
        self.trailing = []


class Container:
    __slots__ = ("is_object", "items", "open_comments", "end_comments", "has_comment")

    def __init__(self, is_object):
        self.is_object = is_object
        self.items = []
        self.open_comments = []  # on the line of the opening bracket
        self.end_comments = []   # after the last item, before the closing bracket
        self.has_comment = False


class Document:
    __slots__ = ("bom", "leading", "value", "trailing", "end_comments")


class Parser:
    def __init__(self, toks):
        self.toks, self.pos = toks, 0

    def peek(self):
        return self.toks[self.pos]

    def comments(self):
        out = []
        while self.toks[self.pos].kind == "comment":
            out.append(self.toks[self.pos])
            self.pos += 1
        return out

    def next(self):
        t = self.toks[self.pos]
        self.pos += 1
        return t

    def expect(self, kinds, what):
        t = self.next()
        if t.kind not in kinds:
            raise FormatError(t.line, t.col, "expected %s but found %s" % (what, _describe(t)))
        return t

    def after_item(self, item, pending):
        # What follows a // comment starts a new line, so only the first one trails.
        for c in self.comments():
            ends_line = any(t.text.startswith("//") for t in item.trailing)
            (item.trailing if c.trailing and not ends_line else pending).append(c)

    def document(self):
        doc = Document()
        doc.leading = self.comments()
        if self.peek().kind == "eof":
            t = self.peek()
            raise FormatError(t.line, t.col, "expected a value but the file is empty")
        doc.value = self.value(0)
        after = self.comments()
        doc.trailing = [c for c in after if c.trailing]
        doc.end_comments = [c for c in after if not c.trailing]
        self.expect(("eof",), "the end of the file")
        return doc

    def value(self, depth):
        t = self.peek()
        if t.kind in ("str", "num", "lit"):
            self.pos += 1
            return Scalar(t.text)
        if t.kind in "{[":
            if depth >= MAX_DEPTH:
                raise FormatError(t.line, t.col, "nested more than %d levels deep" % MAX_DEPTH)
            return self.container(depth + 1)
        raise FormatError(t.line, t.col, "expected a value but found %s" % _describe(t))

    def container(self, depth):
        opener = self.next()
        obj = opener.kind == "{"
        close = "}" if obj else "]"
        box = Container(obj)
        pending = []
        for c in self.comments():
            (box.open_comments if c.trailing else pending).append(c)
        if self.peek().kind == close:
            self.pos += 1
            box.end_comments = pending
            box.has_comment = bool(box.open_comments or pending)
            return box
        while True:
            item = Item(leading=pending)
            if obj:
                key = self.expect(("str",), "a key (a string in double quotes)")
                item.key = key.text
                item.leading += self.comments()
                self.expect((":",), "':' after the key")
                item.leading += self.comments()
            item.value = self.value(depth)
            box.items.append(item)
            pending = []
            self.after_item(item, pending)
            sep = self.expect((",", close), "',' or '%s'" % close)
            if sep.kind == close:
                box.end_comments = pending
                break
            self.after_item(item, pending)
            if self.peek().kind == close:
                t = self.peek()
                raise FormatError(t.line, t.col, "a comma before '%s' (trailing commas are not JSON)" % close)
        box.has_comment = bool(box.open_comments or box.end_comments) or any(
            it.leading or it.trailing or (isinstance(it.value, Container) and it.value.has_comment)
            for it in box.items)
        return box


def parse(text):
    return Parser(tokenize(text)).document()


# ---- the form --------------------------------------------------------------------

def _key_name(key_text):
    return json.loads(key_text)


def _ordered(box, role):
    """A node's members in the fixed order, a component's with `type` first."""
    if role == "node":
        def rank(it):
            k = _key_name(it.key)
            if k in NODE_HEAD:
                return NODE_HEAD.index(k)
            if k in NODE_TAIL:
                return len(NODE_HEAD) + 1 + NODE_TAIL.index(k)
            return len(NODE_HEAD)
    elif role == "component":
        def rank(it):
            return 0 if _key_name(it.key) == "type" else 1
    else:
        return box.items
    return sorted(box.items, key=rank)  # stable: the rest keep their file order


def _child_role(parent_role, key_text):
    """Nodes sit in the scene's `nodes` and a node's `children`; components in `components`."""
    if parent_role == "node" and key_text is not None:
        k = _key_name(key_text)
        if k in ("nodes", "children"):
            return "nodes"
        if k == "components":
            return "components"
    return None


def _element_role(array_role):
    return {"nodes": "node", "components": "component"}.get(array_role)


def _inline(v, role):
    if isinstance(v, Scalar):
        return v.text
    if v.is_object:
        return "{" + ", ".join(it.key + ": " + _inline(it.value, _child_role(role, it.key))
                               for it in _ordered(v, role)) + "}"
    sub = _element_role(role)
    return "[" + ", ".join(_inline(it.value, sub) for it in v.items) + "]"


def _comment_lines(comments, indent):
    return [indent + c.text for c in comments]


def _split_leading(item):
    own = [c for c in item.leading if not c.inline]
    return own, "".join(c.text + " " for c in item.leading if c.inline)


def _short_member(it, role):
    """A member that can share its line: no comment, a short value, not a node's parts."""
    if it.leading or it.trailing:
        return False
    if role == "node" and _key_name(it.key) in NODE_TAIL + ("nodes",):
        return False
    v = it.value
    if isinstance(v, Container) and v.has_comment:
        return False
    return len(_inline(v, None)) <= SHORT


def _fills_lines(v, role):
    # Nodes and components read best one to a line; so does anything long.
    if v.has_comment or role in ("nodes", "components"):
        return False
    return all(isinstance(it.value, Scalar) or len(_inline(it.value, None)) <= SHORT for it in v.items)


def _layout(v, role, indent, head, tail, tail_width):
    """Lines for value v whose first line starts indent+head and whose last line ends with tail."""
    if isinstance(v, Scalar):
        return [indent + head + v.text + tail]
    if not v.has_comment:
        one = _inline(v, role)
        if len(indent) + len(head) + len(one) + tail_width <= WIDTH:
            return [indent + head + one + tail]
    inner = indent + INDENT
    opener, closer = ("{", "}") if v.is_object else ("[", "]")
    if not v.items and not v.end_comments and all(c.text.startswith("/*") for c in v.open_comments):
        return [indent + head + opener + "".join(" " + c.text for c in v.open_comments) + " " + closer + tail]
    lines = [indent + head + opener + "".join(" " + c.text for c in v.open_comments)]
    items = _ordered(v, role) if v.is_object else v.items
    if not v.is_object and _fills_lines(v, role):
        # Numbers, names and small records fill as few lines as fit.
        row = ""
        for k, it in enumerate(items):
            piece = _inline(it.value, None) + ("," if k < len(items) - 1 else "")
            if row and len(inner) + len(row) + 1 + len(piece) > WIDTH:
                lines.append(inner + row)
                row = piece
            else:
                row = piece if not row else row + " " + piece
        lines.append(inner + row)
    else:
        sub = _element_role(role)
        row = ""  # short members of an object fill lines like the items of a list
        for k, it in enumerate(items):
            comma = "," if k < len(items) - 1 else ""
            if v.is_object and _short_member(it, role):
                piece = it.key + ": " + _inline(it.value, None) + comma
                if row and len(inner) + len(row) + 1 + len(piece) > WIDTH:
                    lines.append(inner + row)
                    row = ""
                row = piece if not row else row + " " + piece
                continue
            if row:
                lines.append(inner + row)
                row = ""
            own, inl = _split_leading(it)
            lines += _comment_lines(own, inner)
            item_head = inl + (it.key + ": " if v.is_object else "")
            item_role = _child_role(role, it.key) if v.is_object else sub
            item_tail = comma + "".join(" " + c.text for c in it.trailing)
            lines += _layout(it.value, item_role, inner, item_head, item_tail, len(comma))
        if row:
            lines.append(inner + row)
    lines += _comment_lines(v.end_comments, inner)
    lines.append(indent + closer + tail)
    return lines


def format_text(text):
    """The formatted form of a scene file's text; raises FormatError if it does not parse."""
    bom = text.startswith("\ufeff")
    body = (text[1:] if bom else text).replace("\r\n", "\n")
    doc = parse(body)
    lines = _comment_lines(doc.leading, "")
    lines += _layout(doc.value, "node", "", "", "".join(" " + c.text for c in doc.trailing), 0)
    lines += _comment_lines(doc.end_comments, "")
    return ("\ufeff" if bom else "") + "\n".join(lines) + "\n"


# ---- checking that only layout changed --------------------------------------------

def _canonical(v):
    # Keys may move, so members compare sorted by key; Python's sort is stable, so
    # repeated keys keep their order (the loader takes the last).
    if isinstance(v, Scalar):
        return v.text
    if v.is_object:
        return ("{", sorted(((it.key, _canonical(it.value)) for it in v.items), key=lambda p: p[0]))
    return ("[", [_canonical(it.value) for it in v.items])


def _stdlib_value(text):
    # A second reading by the standard json module, numbers kept as their text.
    plain = " ".join(t.text for t in tokenize(text) if t.kind != "comment")

    def pairs(ps):
        return ("{", sorted(ps, key=lambda p: p[0]))

    return json.loads(plain, object_pairs_hook=pairs, parse_float=str, parse_int=str,
                      parse_constant=lambda s: ("constant", s))


def _comment_texts(text):
    return sorted(t.text for t in tokenize(text) if t.kind == "comment")


def verify(before, after):
    """None if after holds exactly the value and comments of before, else what differs."""
    b = before.lstrip("\ufeff").replace("\r\n", "\n")
    a = after.lstrip("\ufeff")
    try:
        if _canonical(parse(b).value) != _canonical(parse(a).value):
            return "the value would change"
        if _stdlib_value(b) != _stdlib_value(a):
            return "the value read by the json module would change"
        if _comment_texts(b) != _comment_texts(a):
            return "a comment would be lost or changed"
        if format_text(after) != after:
            return "formatting the result again would change it"
    except FormatError as e:
        return "the result would not parse (%d:%d: %s)" % (e.line, e.col, e.message)
    return None


# ---- files -------------------------------------------------------------------------

def write_atomically(path, data):
    """Replace path's bytes with data (or make the file), or leave the file as it was."""
    real = os.path.realpath(path)  # a linked scene stays linked
    folder = os.path.dirname(real)
    try:
        mode = os.stat(real).st_mode & 0o7777
    except FileNotFoundError:  # a new file gets what the umask gives
        umask = os.umask(0)
        os.umask(umask)
        mode = 0o666 & ~umask
    fd, tmp = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(real) + ".", suffix=".tmp")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(tmp, mode)
        os.replace(tmp, real)
    except BaseException:
        try:
            os.unlink(tmp)
        except FileNotFoundError:
            pass
        raise


def scene_files(args):
    """The files named, and every .json under the folders named, in a stable order."""
    out = []
    for a in args:
        p = Path(a)
        if p.is_dir():
            out += sorted(f for f in p.rglob("*.json") if f.is_file() and not f.name.startswith("."))
        else:
            out.append(p)
    seen = set()
    return [f for f in out if not (f.resolve() in seen or seen.add(f.resolve()))]


class Outcome:
    IN_FORM, FORMATTED, OUT_OF_FORM, FAILED = range(4)


def process(path, check, err=sys.stderr):
    try:
        raw = path.read_bytes()
    except OSError as e:
        print("%s: cannot read: %s" % (path, e.strerror or e), file=err)
        return Outcome.FAILED
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        line = raw[:e.start].count(b"\n") + 1
        col = len(raw[raw.rfind(b"\n", 0, e.start) + 1:e.start].decode("utf-8", "replace")) + 1
        print("%s:%d:%d: not UTF-8 text (byte 0x%02x)" % (path, line, col, raw[e.start]), file=err)
        return Outcome.FAILED
    try:
        formatted = format_text(text)
    except FormatError as e:
        print("%s:%d:%d: %s; the file was left as it was" % (path, e.line, e.col, e.message), file=err)
        return Outcome.FAILED
    if formatted == text:
        return Outcome.IN_FORM
    problem = verify(text, formatted)
    if problem:
        # A fault of this tool, not of the file: say so and touch nothing.
        print("%s: not formatted, %s (a fault of format_scenes.py; please report it)" % (path, problem),
              file=err)
        return Outcome.FAILED
    if check:
        return Outcome.OUT_OF_FORM
    try:
        write_atomically(path, formatted.encode("utf-8"))
    except OSError as e:
        print("%s: cannot write: %s; the file was left as it was" % (path, e.strerror or e), file=err)
        return Outcome.FAILED
    return Outcome.FORMATTED


def main(argv=None):
    default = Path(__file__).resolve().parents[2] / "scenes"
    ap = argparse.ArgumentParser(
        description="Formats scene files in place: 2-space indents, short arrays and objects on "
                    "one line, a node's keys in a fixed order, comments kept.")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; list the files not in form and exit 1 if there are any")
    ap.add_argument("paths", nargs="*", metavar="FILE_OR_FOLDER",
                    help="scene files, or folders to search for *.json (default: %s)" % default)
    opts = ap.parse_args(argv)
    paths = opts.paths or [str(default)]
    missing = [p for p in paths if not Path(p).exists()]
    for p in missing:
        print("%s: no such file or folder" % p, file=sys.stderr)
    files = scene_files(p for p in paths if p not in missing)
    outcomes = [process(f, opts.check) for f in files]
    out_of_form = 0
    for f, o in zip(files, outcomes):
        if o == Outcome.OUT_OF_FORM:
            print("%s: not in form" % f)
            out_of_form += 1
        elif o == Outcome.FORMATTED:
            print("formatted %s" % f)
    if missing or Outcome.FAILED in outcomes:
        return 2
    if out_of_form:
        print("%d file(s) not in form; run %s on them" % (out_of_form, Path(__file__).name),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
