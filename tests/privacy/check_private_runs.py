#!/usr/bin/env python3
"""Fits of a large model keep their tapes to themselves.

check_private_runs.py KORVEL MODEL

MODEL is a model whose tape holds about 270,000 operations (50 ages, 100 years, 2 categories): the Hessian that
checks its fit takes far more Taylor values than one evaluation, enough to fill the library's default buffers and
write them to files, were they not sized for the model and kept in memory.

1. A fit in a folder of its own leaves the folder as it found it: the model asks for no report file, so nothing new
   may appear, and nothing may appear in the temporary folder either once the fit has ended.
2. Four fits started at once in one folder, which also holds a settings file of the automatic-differentiation
   library that asks for tiny buffers and a tape folder of its own, each print what a fit alone prints, byte for
   byte but for the header's date, pid and elapsed time; nothing of the library reaches their standard error.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

korvel, model = sys.argv[1], sys.argv[2]
failures = []

# The lines of the standard header that differ from run to run.
VARYING = [(re.compile(r'^Date: .*$', re.M), 'Date:'), (re.compile(r'pid:\d+'), 'pid:'),
           (re.compile(r'^Total elapsed time: .*$', re.M), 'Total elapsed time:')]


def normalised(text):
    for pattern, replacement in VARYING:
        text = pattern.sub(replacement, text)
    return text


def listing(folder):
    return sorted(os.listdir(folder))


def start_fit(folder, temporary):
    environment = dict(os.environ, TMPDIR=temporary)
    return subprocess.Popen([korvel, '-e', '-c', 'model.txt'], cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)


def finish(process):
    output, errors = process.communicate(timeout=600)
    return process.returncode, output.decode(errors='replace'), errors.decode(errors='replace')


with tempfile.TemporaryDirectory(prefix='korvel-private-') as scratch:
    temporary = os.path.join(scratch, 'tmp')
    os.mkdir(temporary)

    alone = os.path.join(scratch, 'alone')
    os.mkdir(alone)
    shutil.copy(model, os.path.join(alone, 'model.txt'))
    before = listing(alone)
    status, alone_output, alone_errors = finish(start_fit(alone, temporary))
    if status != 0:
        failures.append('the fit alone ended with status %d:\n%s%s' % (status, alone_output[-2000:], alone_errors))
    if listing(alone) != before:
        failures.append('the fit alone left files in its folder: %s' % sorted(set(listing(alone)) - set(before)))
    if listing(temporary):
        failures.append('the fit alone left files in the temporary folder: %s' % listing(temporary))
    if 'VUZ CONVERGENCE' not in alone_output and 'Convergence Unclear' not in alone_output:
        failures.append('the fit alone printed no ending of its search')

    together = os.path.join(scratch, 'together')
    os.mkdir(together)
    shutil.copy(model, os.path.join(together, 'model.txt'))
    settings_folder = os.path.join(together, 'tapes')
    os.mkdir(settings_folder)
    with open(os.path.join(together, '.adolcrc'), 'w') as settings:
        settings.write('"OBUFSIZE" = "16"\n"LBUFSIZE" = "16"\n"VBUFSIZE" = "16"\n"TBUFSIZE" = "16"\n')
        settings.write('"TAPE_DIR" = "%s"\n' % settings_folder)
    before = listing(together)
    fits = [start_fit(together, temporary) for _ in range(4)]
    for number, fit in enumerate(fits, 1):
        status, output, errors = finish(fit)
        if status != 0:
            failures.append('fit %d of four ended with status %d' % (number, status))
        if normalised(output) != normalised(alone_output):
            failures.append('fit %d of four printed other than the fit alone' % number)
        if normalised(errors) != normalised(alone_errors) or 'ADOL-C' in errors:
            failures.append('fit %d of four wrote to standard error:\n%s' % (number, errors))
    if listing(together) != before or listing(settings_folder):
        failures.append('the four fits left files: %s, %s' % (listing(together), listing(settings_folder)))
    if listing(temporary):
        failures.append('the four fits left files in the temporary folder: %s' % listing(temporary))

for failure in failures:
    print('FAIL: ' + failure)
if failures:
    sys.exit(1)
print('PASS: a fit alone and four at once in one folder, with a library settings file there, print the same and '
      'leave no file')
