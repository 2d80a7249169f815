"""Keeps a note beside generated content: each folder that a content script writes into gets a
GENERATED.md listing which of its files come from which script, so nobody edits a generated file
by hand and loses the change the next time the script runs.

A script calls `record(path)` for every file it writes (the path inside content/); the notes are
brought up to date when the script ends. Lines written by other scripts stay as they are.
"""
import atexit
import json
import os
import sys

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
NOTE = "GENERATED.md"
HEADER = ("# Generated files\n\n"
          "These files are written by the scripts named here. Edit the script, then run it again\n"
          "(`python3 tools/<script>`); a hand edit is lost the next time the script runs.\n\n")

_written = {}  # folder inside content/ -> names written by this run


def _script():
    return "tools/" + os.path.basename(sys.argv[0])


def record(path):
    """Notes a file the running script wrote; `path` is absolute or relative to content/."""
    full = os.path.normpath(path if os.path.isabs(path) else os.path.join(CONTENT, path))
    folder, name = os.path.split(os.path.relpath(full, CONTENT))
    _written.setdefault(folder, set()).add(name)


def _entry(name, script):
    return f"- `{name}`: `{script}`\n"


def _flush():
    script = _script()
    for folder, names in _written.items():
        note = os.path.join(CONTENT, folder, NOTE)
        kept = []
        if os.path.exists(note):
            with open(note, encoding="utf-8") as f:
                kept = [line for line in f if line.startswith("- ") and not line.rstrip().endswith(f"`{script}`")]
        lines = sorted(set(kept) | {_entry(n, script) for n in names})
        with open(note, "w", encoding="utf-8") as f:
            f.write(HEADER + "".join(lines))


def write_text(relative, text):
    """Writes a file of content/ (creating its folder) and notes it."""
    full = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    record(relative)


def write_json(relative, document):
    """Writes a JSON document of content/, one level of indent, and notes it."""
    write_text(relative, json.dumps(document, indent=1) + "\n")


atexit.register(_flush)
