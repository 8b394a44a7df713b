"""The reader conversation (conversation.txt beside this file) and the
controls' words (controls.tsv, which the build writes from the layout table)
for the readers written in Python, and their keys pressed with xdotool."""
import collections
import os
import subprocess

# A key for the screen reader itself, which the readers without one skip.
SCREEN_READER_KEYS = ("Insert+F11",)
Control = collections.namedtuple("Control", "name kind spoken tooltip buddy")
Step = collections.namedtuple("Step", "keys lines")


def fields(step, kind):
    """The fields of the step's lines of that kind, one after the other."""
    return [field for of, values in step.lines if of == kind for field in values]


def steps():
    """Each step's keys and lines (kind, fields); the first, without keys, at start-up."""
    session = [Step([], [])]
    with open(os.path.join(os.path.dirname(__file__), "conversation.txt"), encoding="utf-8") as f:
        for kind, *values in (line.rstrip("\n").split("\t") for line in f
                              if line.strip() and not line.startswith("#")):
            if kind == "keys":
                keys, _, focus = "\t".join(values).partition("\t→\t")
                session.append(Step(keys.split("\t"), []))
                if focus:
                    session[-1].lines.append(("focus", focus.split("\t")))
            else:
                session[-1].lines.append((kind, values))
    return session


def controls(path):
    """The window and its controls by layout name."""
    with open(path, encoding="utf-8") as rows:
        return {row[0]: Control(*row) for row in (line.rstrip("\n").split("\t") for line in rows)}


def xdotool(*args, timeout=30):
    return subprocess.run(["xdotool", *args], check=True, timeout=timeout,
                          stdout=subprocess.PIPE, text=True).stdout


def focus_window(title):
    xdotool("windowfocus", "--sync",
            xdotool("search", "--sync", "--name", "^%s$" % title, timeout=60).split()[0])


def press(keys, skip=()):
    keys = [key for key in keys if key not in skip]
    if keys:
        xdotool("key", "--delay", "150", *keys)
