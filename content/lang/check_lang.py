#!/usr/bin/env python3
"""Checks the language files against en.xml.

Every file must parse, have the root <resources>, hold exactly the keys of en.xml in the same order
(keys compare case-insensitively, as the game looks them up), give every key a non-empty text
without leading or trailing blanks, and keep the inline tags, {n} placeholders and \\n breaks of
the English text. Exit status 1 when anything is wrong.

Usage: check_lang.py [folder]   (default: the folder of this script)
"""
import collections
import os
import re
import sys
import xml.etree.ElementTree as ET

# Order of the game's LanguageCode values.
CODES = ["en", "fr", "es", "hi", "ja", "hy", "bn", "de", "el", "he", "id", "it", "ko", "pt", "ru", "tr", "zh"]

TAG = re.compile(r"<[^<>]*>")
PLACEHOLDER = re.compile(r"\{\d+(?::[^{}]*)?\}")
BREAK = re.compile(r"\\n")


def load(path):
    """Returns [(key, text)] in file order, or raises ValueError with the reason."""
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        raise ValueError(f"does not parse: {e}")
    if root.tag != "resources":
        raise ValueError(f"root is <{root.tag}>, not <resources>")
    entries = []
    for child in root:
        key = child.get("name")
        if key is None:
            raise ValueError(f"<{child.tag}> without a name attribute")
        if len(child):
            raise ValueError(f"{key}: holds child elements; inline tags must be escaped as &lt;...&gt;")
        entries.append((key, child.text or ""))
    return entries


def markup(text):
    return (collections.Counter(TAG.findall(text)), collections.Counter(PLACEHOLDER.findall(text)),
            len(BREAK.findall(text)))


def check_file(code, entries, reference):
    problems = []
    seen = {}
    for key, text in entries:
        folded = key.casefold()
        if folded in seen:
            problems.append(f"{key}: duplicate of {seen[folded]} (only the first counts)")
        else:
            seen[folded] = key
        if not text.strip():
            problems.append(f"{key}: empty text")
        elif text != text.strip():
            problems.append(f"{key}: leading or trailing blanks")
        if TAG.sub("", text).count("<") or TAG.sub("", text).count(">"):
            problems.append(f"{key}: unbalanced < or >")
    if reference is None:
        return problems
    ref_keys = [k for k, _ in reference]
    keys = [k for k, _ in entries]
    missing = [k for k in ref_keys if k not in keys]
    extra = [k for k in keys if k not in ref_keys]
    if missing:
        problems.append("missing keys: " + ", ".join(missing))
    if extra:
        problems.append("keys not in en.xml: " + ", ".join(extra))
    if not missing and not extra and keys != ref_keys:
        first = next(i for i, (a, b) in enumerate(zip(keys, ref_keys)) if a != b)
        problems.append(f"order differs from en.xml at position {first + 1}: {keys[first]} (expected {ref_keys[first]})")
    texts = dict(entries)
    for key, en_text in reference:
        if key not in texts:
            continue
        want, got = markup(en_text), markup(texts[key])
        for what, w, g in zip(("tags", "placeholders", "\\n breaks"), want, got):
            if w != g:
                problems.append(f"{key}: {what} differ from English ({dict(w) if isinstance(w, dict) else w} vs "
                                f"{dict(g) if isinstance(g, dict) else g})")
    return problems


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    failed = False
    reference = None
    for code in CODES:
        path = os.path.join(folder, code + ".xml")
        try:
            entries = load(path)
        except ValueError as e:
            print(f"{code}.xml: {e}")
            failed = True
            continue
        problems = check_file(code, entries, reference)
        if code == "en":
            reference = entries
        for p in problems:
            print(f"{code}.xml: {p}")
        failed = failed or bool(problems)
    if reference is None:
        print("en.xml is unusable; nothing compared")
        return 1
    if not failed:
        print(f"{len(CODES)} files, {len(reference)} keys each: OK")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
