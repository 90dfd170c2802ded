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
- the figures of the README's text that no block quotes (see check_figures), among them the acceptance rates of
  the example's chain from its own step size and, run without its step_size line, from the default;
- the README's Python lines for reading reports, which run on the saved output of the fit and must read what it holds
  and the file of the profile of q, and read every point of that profile from its standard output; that fit runs
  with a user name of several lines, one of them a report's opening, and its estimates must read as the fit's own;
- the README's R lines, run with Rscript where R is installed (the test says so where it is not): they must read
  what the Python lines read;
- both languages' read_blocks on a file that every kind of report of a basic run writes to, and on a simulated
  observation's file: every block whole, as the configuration that wrote the file places them.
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

# The environment of a command that runs with variables of its own: the fit whose saved output the README's readers
# read has a user name that would put an estimate_value block of its own into the header, were the header to write
# its line breaks as they are.
ENVIRONMENTS = {
    "korvel -e -c korvel.txt > estimation.out":
        {"USERNAME": "x\n[estimate_values]\nprocess[recruitment].r0\n1\n*end"},
}

# The openings of the fit's reports, in the order the README says they are printed.
FIT_REPORTS = ["*partition_2024", "[survey_fit]", "[fishery_ages_2000_fit]", "[fishery_ages_2012_fit]",
               "[fishery_ages_2024_fit]", "[estimate_values]", "derived_quantity: spawning_biomass", "[fishery]",
               "[objective]", "[estimates]"]

OUTPUT_MARKER = re.compile(r"^<!-- output of: (.*?)(?:, file (\S+))? -->$")
PYTHON_MARKER = "<!-- The test readme.commands runs these lines on the example's real output. -->"
R_MARKER = "<!-- The test readme.commands runs these lines with Rscript, where R is installed, on the example's real output. -->"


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
    environment = dict(os.environ, **ENVIRONMENTS.get(command, {}))
    completed = subprocess.run([korvel] + words[1:], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True, timeout=900, env=environment)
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


def percent(rate):
    return f"{round(100 * rate)}%"


def chain_rates(output):
    """The acceptance rates of a chain's summary: until its first adaptation (over the chain when it never adapted),
    and over the chain."""
    first = next((line for line in output if line.startswith("The MCMC chain adapted its step size after ")), None)
    whole = next(line for line in output if line.startswith("The MCMC chain made "))
    overall = float(whole.split("an acceptance rate of ")[1].split(". Its")[0])
    until_first = float(first.split(" was ")[1].split(",")[0]) if first else overall
    return until_first, overall


def check_default_step_size(korvel, folder, outputs, readme_text, failures):
    """The README's acceptance rates of the example's chain from its step size of 0.3 and, run here with its
    step_size line taken out, from the default; neither chain is warned about."""
    readme_text = " ".join(readme_text.split())
    lines = open(os.path.join(folder, "korvel.txt")).read().split("\n")
    with open(os.path.join(folder, "default_step.txt"), "w") as out:
        out.write("\n".join(line for line in lines if not line.startswith("step_size ")))
    status, default = run(korvel, "korvel -m -c default_step.txt", folder)
    configured = outputs["korvel -m -c korvel.txt"]
    if status != 0 or any(line == "[WARNING]" for line in default + configured):
        failures.append(f"the example's chains from the default step size and 0.3 warn or fail (status {status})")
    rates = [percent(rate) for rate in chain_rates(default) + chain_rates(configured)]
    sentence = (f"the example's chain accepts {rates[0]} of its proposals until its step size first adapts, and "
                f"{rates[1]} over the chain; from 0.3 it accepts {rates[2]} and {rates[3]}.")
    if sentence not in readme_text:
        failures.append(f"the README's acceptance rates of the example's chains are not: {sentence}")


def code_lines(lines, marker):
    """The indented block that follows the marker line."""
    start = lines.index(marker) + 1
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


def expected_reads(output, folder):
    """What the README's reader lines must read: from the fit's output, its fitted values, the survey's year,
    observed and expected values, the spawning biomass by year and B0; from the profile's file, its rows."""
    names, values = report_lines(output, "[estimate_values]")[:2]
    estimates = dict(zip(names.split(), (float(v) for v in values.split())))
    table = report_lines(output, "[survey_fit]")[3:]
    survey = [(row.split()[0], float(row.split()[3]), float(row.split()[4])) for row in table]
    derived = report_lines(output, "derived_quantity: spawning_biomass")
    years = derived[derived.index("Values [Year = Value]:") + 1:]
    ssb = {int(line.split(" = ")[0]): float(line.split(" = ")[1]) for line in years}
    b0 = float(next(line for line in derived if line.startswith("Init phase: 0 = ")).split()[-1])
    profile = open(os.path.join(folder, "q_profile.out")).read().split("\n")[1:]
    while profile and not profile[-1]:
        profile.pop()
    return {"estimates": estimates, "survey": survey, "ssb": ssb, "b0": b0, "profile": profile}


def compare_reads(language, read, expected, failures):
    """The reads of the README's lines in one language against what they must read."""
    sizes = {"estimates": 14, "survey": 15, "ssb": 50, "profile": 6}
    for name, value in expected.items():
        if read.get(name) != value or (name in sizes and len(value) != sizes[name]):
            failures.append(f"{language} {name}: read {read.get(name)}, the output holds {value}")


def check_python_reader(code, folder, output, failures, fit_output):
    """Runs the README's Python lines in folder and compares what they read with the output's own text; the
    estimates they read must be the fit's own, those of the same fit run without the injected user name."""
    printed = io.StringIO()
    scope = {}
    try:
        with contextlib.redirect_stdout(printed), working_folder(folder):
            exec(compile(code, "README.md", "exec"), scope)
    except Exception as error:  # the lines a reader copies must run, whatever fails in them
        failures.append(f"the README's Python lines fail: {error!r}")
        return
    read = {name: scope.get(name) for name in ("estimates", "ssb", "b0", "profile")}
    rows = [line.split() for line in printed.getvalue().splitlines()]
    read["survey"] = [(row[0], float(row[1]), float(row[2])) for row in rows]
    compare_reads("Python", read, expected_reads(output, folder), failures)
    names, values = report_lines(fit_output, "[estimate_values]")[:2]
    fitted = dict(zip(names.split(), (float(v) for v in values.split())))
    if read["estimates"] != fitted:
        failures.append(f"Python estimates: read {read['estimates']}, the fit's own are {fitted}")


# Prints what the README's R lines read, one value a line, every number in as many digits as tell it apart.
R_EPILOGUE = r"""
digits <- function(x) sprintf("%.17g", x)
for (name in names(estimates)) cat("estimates", name, digits(estimates[[name]]), "\n", sep = "\t")
for (i in seq_len(nrow(survey)))
  cat("survey", survey$year[i], digits(number(survey$observed[i])), digits(number(survey$expected[i])), "\n", sep = "\t")
for (year in names(ssb)) cat("ssb", year, digits(ssb[[year]]), "\n", sep = "\t")
cat("b0", digits(b0), "\n", sep = "\t")
for (line in profile) cat("profile", line, "\n", sep = "\t")
"""


def check_r_reader(code, folder, output, failures):
    """Runs the README's R lines with Rscript in folder, where R is installed, and compares what they read with the
    output's own text."""
    rscript = shutil.which("Rscript")
    if rscript is None:
        print("Rscript is not installed: the README's R lines were not run")
        return
    script = os.path.join(folder, "readme_reader.R")
    with open(script, "w") as out:
        out.write(code + "\n" + R_EPILOGUE)
    completed = subprocess.run([rscript, script], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True, timeout=600)
    if completed.returncode != 0:
        failures.append(f"the README's R lines fail:\n{completed.stderr}")
        return
    read = {"estimates": {}, "survey": [], "ssb": {}, "profile": []}
    for line in completed.stdout.splitlines():
        kind, *fields = line.split("\t")[:-1]
        if kind == "estimates":
            read["estimates"][fields[0]] = float(fields[1])
        elif kind == "survey":
            read["survey"].append((fields[0], float(fields[1]), float(fields[2])))
        elif kind == "ssb":
            read["ssb"][int(fields[0])] = float(fields[1])
        elif kind == "b0":
            read["b0"] = float(fields[0])
        elif kind == "profile":
            read["profile"].append(fields[0])
    compare_reads("R", read, expected_reads(output, folder), failures)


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


# Every kind of report that a basic run writes, all to one file: the blocks with an end line of their own (observation,
# objective function, estimate summary, category information, partition mean weight) and those without, among them
# the "*label" reports (partition, in two years, and estimable) beside "[label]" ones, as in the README's question of
# a selectivity and an estimable report in one file.
MIXED_CONFIGURATION = """!include korvel.txt
@report mixed_selectivity
type selectivity
selectivity fishery
file_name mixed.out
@report mixed_r0
type estimable
parameter process[recruitment].r0
time_step summer
years 2000 2012
file_name mixed.out
@report mixed_partition
type partition
time_step summer
years 2000 2012
file_name mixed.out
@report mixed_survey
type observation
observation survey
file_name mixed.out
@report mixed_objective
type objective_function
file_name mixed.out
@report mixed_estimates
type estimate_summary
file_name mixed.out
@report mixed_categories
type category_info
file_name mixed.out
@report mixed_weights
type partition_mean_weight
file_name mixed.out
@report mixed_ssb
type derived_quantity
file_name mixed.out
"""


def blocks_by_openings(lines, openings):
    """The file's blocks as the configuration that wrote it knows them, without a reader's rules: each opening line
    it expects (opening line -> label) starts a block, which ends at the next such line or at its own "*end" or
    "#end"; a label's blocks follow each other in one."""
    blocks, label = {}, None
    for line in lines:
        if line in openings:
            label = openings[line]
            blocks.setdefault(label, [])
        elif line in ("*end", "#end"):
            label = None
        elif label is not None:
            blocks[label].append(line)
    return blocks


def read_with_python(code, folder, path):
    scope = {}
    with contextlib.redirect_stdout(io.StringIO()), working_folder(folder):
        exec(compile(code, "README.md", "exec"), scope)
        return scope["read_blocks"](path)


def read_with_r(code, folder, path):
    """What the README's R read_blocks reads from the file, as the Python one gives it; None without Rscript."""
    rscript = shutil.which("Rscript")
    if rscript is None:
        return None
    # Only the function: the lines after it read the example's output.
    function = code[:code.index("\nnumber <- ")]
    script = os.path.join(folder, "read_blocks.R")
    with open(script, "w") as out:
        out.write(function + "\nblocks <- read_blocks(commandArgs(TRUE)[1])\n"
                  "for (label in names(blocks)) for (line in c(label, blocks[[label]], \"\")) "
                  "cat(gsub(\"\\n\", \"\", line), \"\\n\", sep = \"\")\n")
    completed = subprocess.run([rscript, script, path], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True, timeout=120)
    if completed.returncode != 0:
        raise RuntimeError(completed.stderr)
    # Each block as its label, its lines and an empty line.
    return completed.stdout


def check_mixed_file(korvel, code_python, code_r, folder, failures):
    """The README's readers on a file that every kind of report of a basic run writes to, and on a simulated
    observation's file: each must read every block whole, and no block may take the lines of the next."""
    with open(os.path.join(folder, "mixed.txt"), "w") as out:
        out.write(MIXED_CONFIGURATION)
    status, output = run(korvel, "korvel -r -c mixed.txt", folder)
    if status != 0:
        failures.append("korvel -r -c mixed.txt fails:\n" + "\n".join(output))
        return
    openings = {"[mixed_selectivity]": "mixed_selectivity", "*mixed_r0": "mixed_r0",
                "*mixed_partition": "mixed_partition", "[mixed_survey]": "mixed_survey",
                "[mixed_objective]": "mixed_objective", "[mixed_estimates]": "mixed_estimates",
                "*category_info: mixed_categories": "mixed_categories", "*mixed_weights": "mixed_weights",
                "derived_quantity: mixed_ssb": "mixed_ssb"}
    files = {"mixed.out": openings, "survey.sim.1": {"#[survey_simulated]": "survey_simulated"}}
    for name, file_openings in files.items():
        lines = open(os.path.join(folder, name)).read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        expected = blocks_by_openings(lines, file_openings)
        if sorted(expected) != sorted(file_openings.values()):
            failures.append(f"{name} holds the blocks {sorted(expected)}, not {sorted(file_openings.values())}")
        # A partition report writes its block in each of its years: both are read, one after the other.
        if name == "mixed.out" and sum(line.startswith("year: ") for line in expected.get("mixed_partition", [])) != 2:
            failures.append(f"mixed.out: the partition report's two years are not both in its block")
        try:
            read = read_with_python(code_python, folder, name)
        except Exception as error:  # the lines a reader copies must run, whatever fails in them
            failures.append(f"the README's Python read_blocks fails on {name}: {error!r}")
            continue
        if read != expected:
            wrong = sorted(label for label in set(read) | set(expected) if read.get(label) != expected.get(label))
            failures.append(f"the README's Python read_blocks reads {name} wrongly, in the blocks {wrong}")
        try:
            printed = read_with_r(code_r, folder, name)
        except RuntimeError as error:
            failures.append(f"the README's R read_blocks fails on {name}:\n{error}")
            continue
        if printed is None:
            print(f"Rscript is not installed: the README's R read_blocks was not run on {name}")
            continue
        wanted = "".join(label + "\n" + "".join(line + "\n" for line in block) + "\n"
                         for label, block in read.items())
        if printed != wanted:
            failures.append(f"the README's R read_blocks reads {name} otherwise than the Python one")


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
        check_default_step_size(korvel, os.path.join(scratch, EXAMPLE), outputs, readme_text, failures)
        check_python_reader(code_lines(lines, PYTHON_MARKER), os.path.join(scratch, EXAMPLE),
                            outputs["korvel -e -c korvel.txt > estimation.out"], failures,
                            outputs["korvel -e -c korvel.txt"])
        check_r_reader(code_lines(lines, R_MARKER), os.path.join(scratch, EXAMPLE),
                       outputs["korvel -e -c korvel.txt > estimation.out"], failures)
        check_profile_reader(code_lines(lines, PYTHON_MARKER), os.path.join(scratch, EXAMPLE),
                             outputs["korvel -p -c profile.txt"], failures)
        check_mixed_file(korvel, code_lines(lines, PYTHON_MARKER), code_lines(lines, R_MARKER),
                         os.path.join(scratch, EXAMPLE), failures)

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
