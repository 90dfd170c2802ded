#!/usr/bin/env python3
"""Checks that the committed keyword reference is the one the built korvel writes.

Usage: check_keywords.py KORVEL REFERENCE

Runs `KORVEL -q all` and compares its standard output with the file REFERENCE (docs/keywords.md) byte for byte.
Exit status 0 when they are the same; otherwise the first lines that differ and how to remake the file.
"""
import difflib
import subprocess
import sys

REMAKE = "Remake it with `make keywords` (or `build/korvel -q all > docs/keywords.md`) and commit it."


def main():
    korvel, reference = sys.argv[1:3]
    run = subprocess.run([korvel, "-q", "all"], stdin=subprocess.DEVNULL, capture_output=True, timeout=240)
    if run.returncode != 0:
        print(f"`korvel -q all` ended with exit status {run.returncode}:")
        print(run.stdout.decode("utf-8", "replace"))
        return 1
    try:
        with open(reference, "rb") as committed:
            expected = committed.read()
    except OSError as error:
        print(f"{reference} cannot be read ({error}). {REMAKE}")
        return 1
    if run.stdout == expected:
        return 0

    print(f"{reference} is not the reference this korvel writes. {REMAKE}")
    differences = difflib.unified_diff(
        expected.decode("utf-8", "replace").splitlines(),
        run.stdout.decode("utf-8", "replace").splitlines(),
        fromfile=reference,
        tofile="korvel -q all",
        lineterm="",
    )
    for count, line in enumerate(differences):
        if count == 40:
            print("...")
            break
        print(line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
