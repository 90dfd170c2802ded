#!/usr/bin/env python3
"""Runs keep their tapes to themselves: nothing of a run appears in its working folder or its temporary folder.

check_private_runs.py KORVEL MODEL

MODEL's first tape holds more locations than the buffers a tape is first given (100 ages, 300 years, 48
categories): a run whose tapes were not kept in memory would write ADOLC-Locations_0.tap (some 150 MB) into its
working folder, or into a temporary folder it would have to remove, before it records the tape again at its size.
Its search is stopped after one iteration here, which records and sweeps a tape at the start and at every trial
point.

With TMPDIR set to an empty folder of its own, each run must leave both that folder and its working folder as it
found them:
1. a fit alone (its search ends at the limit, exit status 0);
2. the model with a census whose score is infinite, so that the run stops with an error where the search starts,
   once its first tape is recorded (exit status 255);
3. a fit killed once its first tape is recorded;
4. four fits at once in one folder that also holds a settings file of the automatic-differentiation library, which,
   were it read, would ask for tiny buffers, a tape folder of its own and an impossible store, and would be
   announced on standard error: each fit prints what the fit alone prints, byte for byte but for the header's date,
   pid and elapsed time, and writes the same to standard error; the tape folder stays empty.
5. a fit whose TMPDIR names a file, where no folder can be made: it prints what the fit alone prints.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

korvel, model = sys.argv[1], sys.argv[2]
failures = []

# The lines of the standard header that differ from run to run.
VARYING = [(re.compile(r'^Date: .*$', re.M), 'Date:'), (re.compile(r'pid:\d+'), 'pid:'),
           (re.compile(r'^Total elapsed time: .*$', re.M), 'Total elapsed time:')]

# One quasi-Newton iteration: a few tapes, a run of seconds.
ONE_ITERATION = ('type adolc\n', 'type adolc\niterations 1\n')

# A census of the whole stock that observed 1e308: its normal score overflows, so the objective is infinite where
# the search starts.
INFINITE_CENSUS = """
@catchability absolute
q 1

@observation census
type abundance
time_step annual
time_step_proportion 1
likelihood normal
categories s1+s2+s3+s4
selectivities one one one one
catchability absolute
years 2020
obs 1e308
error_value 0.2
"""

SETTINGS = ('"OBUFSIZE" = "16"\n"LBUFSIZE" = "16"\n"VBUFSIZE" = "16"\n"TBUFSIZE" = "16"\n"TBUFNUM" = "1"\n'
            '"INITLIVE" = "4000000000"\n"TAPE_DIR" = "%s"\n')


def normalised(text):
    for pattern, replacement in VARYING:
        text = pattern.sub(replacement, text)
    return text


def listing(folder):
    return sorted(os.listdir(folder))


def make_folder(parent, name, extra=''):
    folder = os.path.join(parent, name)
    os.mkdir(folder)
    with open(model) as source, open(os.path.join(folder, 'model.txt'), 'w') as target:
        target.write(source.read().replace(*ONE_ITERATION) + extra)
    return folder


def start_fit(folder, temporary):
    environment = dict(os.environ, TMPDIR=temporary)
    return subprocess.Popen([korvel, '-e', '-c', 'model.txt'], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)


def finish(process):
    output, errors = process.communicate(timeout=1800)
    return process.returncode, output.decode(errors='replace'), errors.decode(errors='replace')


def check_left_as_found(what, folder, before, temporary):
    if listing(folder) != before:
        failures.append('%s left files in its folder: %s' % (what, sorted(set(listing(folder)) - set(before))))
    if os.path.isdir(temporary) and listing(temporary):
        failures.append('%s left files in the temporary folder: %s' % (what, listing(temporary)))


with tempfile.TemporaryDirectory(prefix='korvel-private-') as scratch:
    temporary = os.path.join(scratch, 'tmp')
    os.mkdir(temporary)

    alone = make_folder(scratch, 'alone')
    before = listing(alone)
    status, alone_output, alone_errors = finish(start_fit(alone, temporary))
    if status != 0:
        failures.append('the fit alone ended with status %d:\n%s%s' % (status, alone_output[-2000:], alone_errors))
    if alone_output.count('Finished objective function call') < 2:
        failures.append('the fit alone evaluated fewer than two points')
    check_left_as_found('the fit alone', alone, before, temporary)

    failing = make_folder(scratch, 'failing', INFINITE_CENSUS)
    before = listing(failing)
    status, output, errors = finish(start_fit(failing, temporary))
    if status != 255 or 'where the search starts' not in output:
        failures.append('the failing fit ended with status %d:\n%s%s' % (status, output[-2000:], errors))
    check_left_as_found('the failing fit', failing, before, temporary)

    killed = make_folder(scratch, 'killed')
    before = listing(killed)
    fit = start_fit(killed, temporary)
    for line in fit.stdout:
        if line.startswith(b'Finished objective function call'):
            break
    fit.send_signal(signal.SIGKILL)
    fit.communicate(timeout=1800)
    check_left_as_found('the killed fit', killed, before, temporary)

    together = make_folder(scratch, 'together')
    tapes = os.path.join(together, 'tapes')
    os.mkdir(tapes)
    with open(os.path.join(together, '.adolcrc'), 'w') as settings:
        settings.write(SETTINGS % tapes)
    before = listing(together)
    fits = [start_fit(together, temporary) for _ in range(4)]
    for number, fit in enumerate(fits, 1):
        status, output, errors = finish(fit)
        if status != 0:
            failures.append('fit %d of four ended with status %d:\n%s' % (number, status, errors))
        if normalised(output) != normalised(alone_output):
            failures.append('fit %d of four printed other than the fit alone' % number)
        if errors != alone_errors:
            failures.append('fit %d of four wrote other than the fit alone to standard error:\n%s' % (number, errors))
    check_left_as_found('the four fits', together, before, temporary)
    if listing(tapes):
        failures.append('the four fits left files in the settings file\'s tape folder: %s' % listing(tapes))

    no_folder = make_folder(scratch, 'no_folder')
    before = listing(no_folder)
    status, output, errors = finish(start_fit(no_folder, os.path.join(no_folder, 'model.txt')))
    if status != 0 or normalised(output) != normalised(alone_output) or errors != alone_errors:
        failures.append('the fit whose TMPDIR names a file ended with status %d, printing otherwise:\n%s'
                        % (status, errors))
    check_left_as_found('the fit whose TMPDIR names a file', no_folder, before, temporary)

for failure in failures:
    print('FAIL: ' + failure)
if failures:
    sys.exit(1)
print('PASS: a fit alone, one that fails, one killed, four at once beside a library settings file and one without a '
      'temporary folder print as they should and leave no file')
