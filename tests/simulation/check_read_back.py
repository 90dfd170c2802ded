#!/usr/bin/env python3
"""Simulates every observation of read_back/ and reads back every file the simulation writes.

Usage: check_read_back.py KORVEL READ_BACK_FOLDER

READ_BACK_FOLDER holds model.txt (the model), observations.txt (one observation of each kind with each likelihood
it takes) and simulate.txt (both, and a simulated_observation report per observation writing <label>.sim). In a
scratch copy, `korvel -s CANDIDATES -c simulate.txt` writes every observation's file for every candidate; then for
each candidate a configuration of model.txt and that candidate's files, each `!include`d in place of the
observation it was drawn from, runs with `korvel -r`. Checked: the simulation ends normally and writes a file per
observation and candidate; every run that reads them back ends normally, with no warning and no error, and scores
every year of every observation with a finite number (the objective function report).
Exit status 0 when all of it holds; nothing is written outside the scratch folder.
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

CANDIDATES = 40


def run(korvel, arguments, folder):
    completed = subprocess.run([korvel] + arguments, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL, text=True, timeout=900)
    return completed.returncode, completed.stdout


def observation_years(observations):
    """Each observation's label with the number of years it scores, from its years or year line."""
    years = {}
    for block in re.split(r"^@", observations, flags=re.M)[1:]:
        header = block.split("\n", 1)[0].split()
        if header[0] != "observation":
            continue
        listed = re.search(r"^years? (.*)$", block, re.M).group(1).split()
        count = 0
        for item in listed:
            first, _, last = item.partition(":")
            count += int(last) - int(first) + 1 if last else 1
        years[header[1]] = count
    return years


def check_candidate(korvel, scratch, candidate, suffix, years, failures):
    """Reads back one candidate's files in place of the observations they were drawn from."""
    name = f"read_back{suffix}.txt"
    lines = ["!include model.txt"] + [f"!include {label}.sim{suffix}" for label in sorted(years)]
    lines += ["", "@report objective", "type objective_function"]
    with open(os.path.join(scratch, name), "w") as out:
        out.write("\n".join(lines) + "\n")
    status, output = run(korvel, ["-r", "-c", name], scratch)
    where = f"candidate {candidate}: korvel -r -c {name}"
    if status != 0 or "[WARNING]" in output or "[ERROR]" in output:
        failures.append(f"{where} ends with status {status}:\n{output}")
        return
    scores = dict(re.findall(r"^obs->(\S+): (\S+)$", output, re.M))
    for label, count in years.items():
        found = [value for component, value in scores.items() if re.fullmatch(re.escape(label) + r"(-\d+)?",
                                                                              component)]
        if len(found) != count or not all(math.isfinite(float(value)) for value in found):
            failures.append(f"{where}: {label} scores {found}, not {count} finite values")


def main():
    korvel, folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for name in ("model.txt", "observations.txt", "simulate.txt"):
            shutil.copy(os.path.join(folder, name), scratch)
        years = observation_years(open(os.path.join(folder, "observations.txt")).read())
        status, output = run(korvel, ["-s", str(CANDIDATES), "-c", "simulate.txt"], scratch)
        if status != 0 or "[ERROR]" in output:
            failures.append(f"korvel -s {CANDIDATES} -c simulate.txt ends with status {status}:\n{output}")
        else:
            digits = len(str(CANDIDATES + 1))
            for candidate in range(1, CANDIDATES + 1):
                suffix = "." + str(candidate).zfill(digits)
                missing = [label for label in years
                           if not os.path.isfile(os.path.join(scratch, f"{label}.sim{suffix}"))]
                if missing:
                    failures.append(f"candidate {candidate} wrote no file for {missing}")
                    continue
                check_candidate(korvel, scratch, candidate, suffix, years, failures)
    for failure in failures:
        print(failure)
    print(f"{len(years)} observations, {CANDIDATES} candidates: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
