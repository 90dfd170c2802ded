#!/usr/bin/env python3
"""Runs the README's commands as a new user types them and checks what the README says they print.

Usage: check_readme.py KORVEL README EXAMPLE_FOLDER

The example folder is copied to a scratch folder (as examples/simple below it, so that the commands the README runs
from the repository's top folder work too), and each command of COMMANDS runs there in turn, with `korvel` standing
for KORVEL. Checked:
- every command is in the README as typed, and ends with its exit status;
- every configuration that a command runs, korvel.txt aside, ships in the example folder as one of the README's
  indented blocks shows it, whole;
- every indented block that follows a comment "<!-- output of: COMMAND -->" (or "<!-- output of: COMMAND, file
  NAME -->") is what COMMAND printed (or wrote to NAME): its lines follow each other in that output, a line "..."
  stands for any number of lines, and a line ending in " ..." for any line that begins with the rest;
- the figures of the README's text that no block quotes (see check_figures);
- the README's Python lines for reading reports, which run on the saved output of the fit and must read what it holds,
  and read every point of the profile of q from its standard output.
Exit status 0 when all of it agrees; nothing is written outside the scratch folder.
"""
import contextlib
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

EXAMPLE = os.path.join("examples", "simple")
TOP = "top"

# (command as the README types it, folder it runs from, exit status), in the order the README runs them: the runs
# from fitted values need the fit.txt run's fitted.out.
COMMANDS = [
    ("korvel -e -c korvel.txt", EXAMPLE, 0),
    ("korvel -r -c korvel.txt", EXAMPLE, 0),
    ("korvel -p -c examples/simple/profile.txt", TOP, 255),
    ("korvel -m -c korvel.txt", EXAMPLE, 0),
    ("korvel -p -c profile.txt", EXAMPLE, 0),
    ("korvel -p -c profile_steepness.txt", EXAMPLE, 0),
    ("korvel -s 3 -c simulate.txt", EXAMPLE, 0),
    ("korvel -e -c fit.txt", EXAMPLE, 0),
    ("korvel -r -c korvel.txt -i fitted.out", EXAMPLE, 0),
    ("korvel -s 3 -c simulate.txt -i fitted.out", EXAMPLE, 0),
    ("korvel -f -c project.txt -i fitted.out", EXAMPLE, 0),
    ("korvel -f -c project_catch.txt -i fitted.out", EXAMPLE, 0),
    ("korvel -e -c korvel.txt > estimation.out", EXAMPLE, 0),
]

# The openings of the fit's reports, in the order the README says they are printed.
FIT_REPORTS = ["*partition_2024", "[survey_fit]", "[fishery_ages_2000_fit]", "[fishery_ages_2012_fit]",
               "[fishery_ages_2024_fit]", "[estimate_values]", "derived_quantity: spawning_biomass", "[fishery]",
               "[objective]", "[estimates]"]

OUTPUT_MARKER = re.compile(r"^<!-- output of: (.*?)(?:, file (\S+))? -->$")
PYTHON_MARKER = "<!-- The test readme.commands runs these lines on the example's real output. -->"


def indented_blocks(lines):
    """Every indented block of the README, by the number of its first line: its lines without the indentation."""
    blocks, number = {}, 0
    while number < len(lines):
        if not lines[number].startswith("    ") or (number > 0 and lines[number - 1].strip()):
            number += 1
            continue
        block = []
        start = number
        while number < len(lines) and (lines[number].startswith("    ") or not lines[number].strip()):
            block.append(lines[number][4:])
            number += 1
        while block and not block[-1].strip():
            block.pop()
        blocks[start] = block
    return blocks


def block_after(lines, blocks, number):
    """The indented block that follows line number, past blank lines."""
    number += 1
    while number < len(lines) and not lines[number].strip():
        number += 1
    return blocks.get(number)


def line_matches(quoted, printed):
    quoted, printed = quoted.rstrip(), printed.rstrip()
    if quoted.endswith(" ..."):
        return printed.startswith(quoted[:-4])
    return printed == quoted


def quote_mismatch(quoted, printed):
    """None when the quoted lines are in the printed ones as the README's blocks show them, else what is missing."""
    segments, segment = [], []
    for line in quoted:
        if line.strip() == "...":
            segments.append(segment)
            segment = []
        else:
            segment.append(line)
    segments.append(segment)

    position = 0
    for segment in segments:
        if not segment:
            continue
        found = next((start for start in range(position, len(printed) - len(segment) + 1)
                      if all(line_matches(q, p) for q, p in zip(segment, printed[start:start + len(segment)]))), None)
        if found is None:
            return "\n".join(segment)
        position = found + len(segment)
    return None


def run(korvel, command, folder):
    """Runs a README command in folder: its exit status and its standard output as lines."""
    words = command.split(" > ")[0].split()
    redirect = command.split(" > ")[1] if " > " in command else None
    completed = subprocess.run([korvel] + words[1:], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True, timeout=300)
    if redirect:
        with open(os.path.join(folder, redirect), "w") as out:
            out.write(completed.stdout)
    return completed.returncode, completed.stdout.split("\n")


def check_figures(outputs, readme_text, failures):
    """The README's figures in its text, each with the output it is read from."""
    # The text as words, whatever its line breaks.
    readme_text = " ".join(readme_text.split())
    fit = outputs["korvel -e -c korvel.txt"]
    searches = (sum(line == "About to trace the objective (model)" for line in fit),
                sum(line == "About to eval gradient" for line in fit))
    if f"after {searches[0]} function values and {searches[1]} gradients" not in readme_text:
        failures.append(f"the fit makes {searches[0]} function values and {searches[1]} gradients")

    openings = [line for line in fit if line in FIT_REPORTS]
    if openings != FIT_REPORTS:
        failures.append(f"the fit prints its reports in the order {openings}, the README says {FIT_REPORTS}")

    start = [line for line in outputs["korvel -r -c korvel.txt"] if line.startswith("total_score: ")]
    if len(start) != 1 or f"(objective {start[0].split()[1]})" not in readme_text:
        failures.append(f"the basic run's objective is {start}")

    # The short chain's links after the first, the fit: how far their scores lie above it, and r0's mean and spread.
    chain = report_lines(outputs["korvel -m -c korvel.txt"], "[chain]")
    links = [[float(word.rstrip(":").replace("(a)", "")) for word in line.split()[1:3]] for line in chain]
    scores, r0 = [link[0] - links[0][0] for link in links[1:]], [link[1] / 1e6 for link in links[1:]]
    mean = sum(r0) / len(r0)
    spread = (sum((value - mean) ** 2 for value in r0) / (len(r0) - 1)) ** 0.5
    summary = f"100 links lie {sum(scores) / len(scores):.1f} above it, with r0 at {mean:.2f} ± {spread:.2f} million"
    if len(links) != 101 or summary not in readme_text:
        failures.append(f"the chain has {len(links)} links: {summary}")

    # A run from the fitted values has the fit's objective.
    fitted = [line for line in fit if line.startswith("total_score: ")]
    refitted = [line for line in outputs["korvel -r -c korvel.txt -i fitted.out"] if line.startswith("total_score: ")]
    if len(fitted) != 1 or refitted != fitted:
        failures.append(f"the run from fitted.out has the objective {refitted}, the fit {fitted}")


def python_lines(lines):
    start = lines.index(PYTHON_MARKER) + 1
    while not lines[start].strip():
        start += 1
    block = []
    for line in lines[start:]:
        if line.strip() and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block)


def report_lines(output, opening):
    start = output.index(opening) + 1
    return output[start:output.index("*end", start)]


def check_python_reader(code, folder, output, failures):
    """Runs the README's Python lines in folder and compares what they read with the output's own text."""
    printed = io.StringIO()
    scope = {}
    try:
        with contextlib.redirect_stdout(printed), working_folder(folder):
            exec(compile(code, "README.md", "exec"), scope)
    except Exception as error:  # the lines a reader copies must run, whatever fails in them
        failures.append(f"the README's Python lines fail: {error!r}")
        return

    names, values = report_lines(output, "[estimate_values]")[:2]
    expected_estimates = dict(zip(names.split(), (float(v) for v in values.split())))
    if scope.get("estimates") != expected_estimates or len(expected_estimates) != 14:
        failures.append(f"estimates: read {scope.get('estimates')}, the output holds {expected_estimates}")

    table = report_lines(output, "[survey_fit]")[3:]
    expected_rows = [" ".join([row.split()[0], repr(float(row.split()[3])), repr(float(row.split()[4]))])
                     for row in table]
    printed_rows = [" ".join([line.split()[0]] + [repr(float(x)) for x in line.split()[1:]])
                    for line in printed.getvalue().splitlines()]
    if printed_rows != expected_rows or len(expected_rows) != 15:
        failures.append(f"survey rows: printed {printed_rows}, the output holds {expected_rows}")

    derived = report_lines(output, "derived_quantity: spawning_biomass")
    years = derived[derived.index("Values [Year = Value]:") + 1:]
    expected_ssb = {int(line.split(" = ")[0]): float(line.split(" = ")[1]) for line in years}
    expected_b0 = float(next(line for line in derived if line.startswith("Init phase: 0 = ")).split()[-1])
    if scope.get("ssb") != expected_ssb or len(expected_ssb) != 50:
        failures.append(f"spawning biomass: read {scope.get('ssb')}, the output holds {expected_ssb}")
    if scope.get("b0") != expected_b0:
        failures.append(f"B0: read {scope.get('b0')}, the output's last initialisation value is {expected_b0}")


def check_profile_reader(code, folder, output, failures):
    """The README's read_blocks on the standard output of the profile of q: the example's estimate_value report holds
    every point's row, the rows that the profile's own report wrote to its file."""
    scope = {}
    saved = os.path.join(folder, "profile.out")
    with open(saved, "w") as out:
        out.write("\n".join(output))
    try:
        with contextlib.redirect_stdout(io.StringIO()), working_folder(folder):
            exec(compile(code, "README.md", "exec"), scope)
            printed = scope["read_blocks"]("profile.out")["estimate_values"][1:]
            written = scope["read_blocks"]("q_profile.out")["q_profile"][1:]
    except Exception as error:  # the lines a reader copies must run, whatever fails in them
        failures.append(f"the README's Python lines fail on the profile's output: {error!r}")
        return
    if printed != written or len(written) != 5:
        failures.append(f"the profile's estimate values: read {printed}, its file holds {written}")


@contextlib.contextmanager
def working_folder(folder):
    previous = os.getcwd()
    os.chdir(folder)
    try:
        yield
    finally:
        os.chdir(previous)


def main():
    korvel, readme, example = sys.argv[1:4]
    korvel = os.path.abspath(korvel)
    readme_text = open(readme, encoding="utf-8").read()
    lines = readme_text.split("\n")
    blocks = indented_blocks(lines)
    failures = []

    shown = ["\n".join(block) for block in blocks.values()]
    configurations = set()
    for command, _, _ in COMMANDS:
        words = command.split()
        configurations.add(os.path.basename(words[words.index("-c") + 1]))
    for name in sorted(configurations - {"korvel.txt"}):
        path = os.path.join(example, name)
        if not os.path.isfile(path) or open(path, encoding="utf-8").read().rstrip("\n") not in shown:
            failures.append(f"{name} is not in the example folder as the README shows it")

    quotes = {}
    for number, line in enumerate(lines):
        marker = OUTPUT_MARKER.match(line)
        if not marker:
            continue
        block = block_after(lines, blocks, number)
        if block is None:
            failures.append(f"README line {number + 1}: no block follows the marker")
            continue
        quotes.setdefault(marker.group(1), []).append((marker.group(2), block, number + 1))
    unknown = set(quotes) - {command for command, _, _ in COMMANDS}
    for command in sorted(unknown):
        failures.append(f"the README quotes the output of {command}, which this test does not run")

    outputs = {}
    with tempfile.TemporaryDirectory() as scratch:
        shutil.copytree(example, os.path.join(scratch, EXAMPLE))
        for command, folder, status in COMMANDS:
            if command not in readme_text:
                failures.append(f"the README does not run {command}")
            where = os.path.join(scratch, folder) if folder != TOP else scratch
            returned, output = run(korvel, command, where)
            outputs[command] = output
            if returned != status:
                failures.append(f"{command}: exit status {returned}, not {status}\n" + "\n".join(output))
            for file_name, block, number in quotes.get(command, []):
                printed = output
                if file_name:
                    path = os.path.join(where, file_name)
                    printed = open(path).read().split("\n") if os.path.exists(path) else []
                missing = quote_mismatch(block, printed)
                if missing is not None:
                    failures.append(f"README line {number}: {command} {file_name or ''} does not print\n{missing}")
        check_figures(outputs, readme_text, failures)
        check_python_reader(python_lines(lines), os.path.join(scratch, EXAMPLE),
                            outputs["korvel -e -c korvel.txt > estimation.out"], failures)
        check_profile_reader(python_lines(lines), os.path.join(scratch, EXAMPLE), outputs["korvel -p -c profile.txt"],
                             failures)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
