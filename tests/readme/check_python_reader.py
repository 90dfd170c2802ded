#!/usr/bin/env python3
"""Runs the README's Python lines for reading reports on the real output of the example's fit.

Usage: check_python_reader.py KORVEL README EXAMPLE_CONFIG

The lines are the indented block that follows the README's comment naming this test. The example is fitted
with `KORVEL -e -c EXAMPLE_CONFIG` into fit.txt in a scratch folder, the lines run there, and what they read
is compared with the output's own text: the estimate names and values of the [estimate_values] block and the
year, observed and expected columns of the [survey_fit] table. Exit status 0 when all of it agrees.
"""
import contextlib
import io
import os
import subprocess
import sys
import tempfile

MARKER = "<!-- The test readme.python_reader runs these lines on the example's real output. -->"


def readme_lines(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    start = lines.index(MARKER) + 1
    while not lines[start].strip():
        start += 1
    block = []
    for line in lines[start:]:
        if line.strip() and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block)


def block_after(lines, opening):
    start = lines.index(opening) + 1
    return lines[start:lines.index("*end", start)]


def main():
    korvel, readme, config = sys.argv[1:4]
    code = readme_lines(readme)
    with tempfile.TemporaryDirectory() as folder:
        with open(f"{folder}/fit.txt", "w") as out:
            subprocess.run([korvel, "-e", "-c", config], stdout=out, stderr=subprocess.DEVNULL, check=True)
        output = open(f"{folder}/fit.txt").read().split("\n")
        printed = io.StringIO()
        scope = {}
        with contextlib.redirect_stdout(printed), working_folder(folder):
            exec(compile(code, "README.md", "exec"), scope)

    failures = []
    names, values = block_after(output, "[estimate_values]")[:2]
    expected_estimates = dict(zip(names.split(), (float(v) for v in values.split())))
    if scope.get("estimates") != expected_estimates or len(expected_estimates) != 14:
        failures.append(f"estimates: read {scope.get('estimates')}, the output holds {expected_estimates}")

    table = block_after(output, "[survey_fit]")[3:]
    expected_rows = [" ".join([row.split()[0], repr(float(row.split()[3])), repr(float(row.split()[4]))])
                     for row in table]
    printed_rows = [" ".join([line.split()[0]] + [repr(float(x)) for x in line.split()[1:]])
                    for line in printed.getvalue().splitlines()]
    if printed_rows != expected_rows or len(expected_rows) != 15:
        failures.append(f"survey rows: printed {printed_rows}, the output holds {expected_rows}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


@contextlib.contextmanager
def working_folder(folder):
    previous = os.getcwd()
    os.chdir(folder)
    try:
        yield
    finally:
        os.chdir(previous)


if __name__ == "__main__":
    sys.exit(main())
