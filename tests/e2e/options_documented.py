#!/usr/bin/env python3
"""The game's options are listed alike in its --help, its man page and the README.

Every option (and the parameter "info") that --help lists has an entry in the
man page's OPTIONS section and a row in the README's table of ways to start
the game, and neither lists one that --help does not. Each entry says what
--help says, in the same words (the man page and the README may go on after
them). Words are compared without their markup (roff, Markdown), case or
spacing.
Usage: options_documented.py GAME README MAN_PAGE
"""
import re
import subprocess
import sys

game, readme_path, man_path = sys.argv[1:4]


def words(text):
    """The words of a text, markup, quotes and case aside."""
    text = text.replace("\\(lq", '"').replace("\\(rq", '"').replace("\\-", "-").replace("\\&", "")
    text = re.sub(r"\\f[BIPR]", "", text)
    text = re.sub(r"[`*]", "", text)
    text = re.sub(r"\s+([,.;:)])", r"\1", text)
    text = text.lower().rstrip(" .;")
    return " ".join(text.split())


def help_entries():
    out = subprocess.run([game, "--help"], check=True, capture_output=True, text=True).stdout
    entries, current = {}, None
    for line in out.splitlines():
        m = re.match(r"^  (--[a-z-]+|info)( [A-Z]+)?\s{2,}(\S.*)$", line)
        if m:
            current = m.group(1)
            entries[current] = m.group(3)
        elif current and re.match(r"^\s{10,}\S", line):
            entries[current] += " " + line.strip()
        else:
            current = None
    return entries


def man_entries():
    lines = open(man_path, encoding="utf-8").read().splitlines()
    entries, current, inside = {}, None, False
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            inside = line.strip() == ".SH OPTIONS"
            current = None
            continue
        if not inside:
            continue
        if line.startswith(".TP"):
            head = lines[i + 1] if i + 1 < len(lines) else ""
            m = re.match(r'^\.BI? (\\-\\-[a-z\\-]+|info)', head)
            current = words(m.group(1)) if m else None
            if current:
                entries[current] = ""
            continue
        if line.startswith(".PP"):
            current = None
            continue
        if current is None or re.match(r'^\.BI? (\\-\\-[a-z\\-]+|info)', line) and entries[current] == "":
            continue
        text = re.sub(r"^\.(B|I|BR|IR|RB|BI) ", "", line).replace('"', "") if line.startswith(".") else line
        entries[current] += " " + text
    return {k: v.strip() for k, v in entries.items()}


def readme_entries():
    text = open(readme_path, encoding="utf-8").read()
    section = re.search(r"^### Other ways to start it\n(.*?)(?=^#)", text, re.S | re.M)
    if not section:
        sys.exit("FAIL: the README has no section \"Other ways to start it\"")
    entries = {}
    for row in section.group(1).splitlines():
        m = re.match(r"^\| `(?:build/game/)?dashlings (--[a-z-]+|info)[^`]*` \| (.*) \|$", row)
        if m:
            entries[m.group(1)] = m.group(2)
    return entries


helps = help_entries()
if len(helps) < 10:
    sys.exit("FAIL: --help lists only %d options" % len(helps))
failures = []
for where, listed in (("the man page", man_entries()), ("the README", readme_entries())):
    for option, said in helps.items():
        if option not in listed:
            failures.append("%s has no entry for %s" % (where, option))
        elif not words(listed[option]).startswith(words(said)):
            failures.append("%s says of %s:\n    %s\n  where --help says:\n    %s" % (where, option, listed[option], said))
    for option in listed:
        if option not in helps:
            failures.append("%s lists %s, which --help does not" % (where, option))
for f in failures:
    print("FAIL: " + f)
if failures:
    sys.exit(1)
print("ok: %d options alike in --help, the man page and the README" % len(helps))
