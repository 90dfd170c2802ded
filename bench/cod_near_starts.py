#!/usr/bin/env python3
"""Fits North Sea cod from starts near its configured one with korvel builds side by side: each start multiplies
every estimated value of the configuration by exp(N(0, sigma)), drawn again until it lies inside the estimate's
bounds, from a generator with a fixed seed, so that the same starts are made every time. The start files are
written to the output folder (under /tmp unless given), and each build fits from each start in a process of its
own, pinned to one processor, the builds in turn for each start. It prints each fit's ending and objective, and
each build's median objective and processor time.

  bench/cod_near_starts.py --build main=/path/to/korvel --build mine=build/korvel --count 10 --processor 3
"""
import argparse
import math
import os
import random
import re
import statistics
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, 'models')
FIT = 'nscod_fit.txt'
ENDINGS = ('Convergence Unclear', 'Max Evaluations', 'VUZ CONVERGENCE', 'Max Iterations')


def blocks(path):
    """The configuration's blocks, its includes followed, as (type, label, {keyword: values}) in order."""
    found = []
    current = None
    with open(path) as lines:
        for line in lines:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == '!include':
                found.extend(blocks(os.path.join(os.path.dirname(path), words[1])))
                current = None
            elif words[0].startswith('@'):
                current = (words[0][1:], words[1] if len(words) > 1 else '', {})
                found.append(current)
            elif current is not None:
                current[2][words[0]] = words[1:]
    return found


def indexes(text):
    """The indexes of a parameter's (1,2,4) or (1:52), one-based."""
    result = []
    for part in text.split(','):
        if ':' in part:
            first, last = part.split(':')
            result.extend(range(int(first), int(last) + 1))
        else:
            result.append(int(part))
    return result


def estimates(path):
    """Each estimated value as (name, configured value, lower bound, upper bound), in the configuration's order."""
    found = blocks(path)
    by_label = {label: keywords for kind, label, keywords in found if kind != 'estimate'}
    result = []
    for kind, _, keywords in found:
        if kind != 'estimate':
            continue
        parameter = keywords['parameter'][0]
        match = re.match(r'^\w+\[(\w+)\]\.(\w+)(?:\((.*)\))?$', parameter)
        label, name, where = match.group(1), match.group(2), match.group(3)
        values = by_label[label][name]
        lower, upper = keywords['lower_bound'], keywords['upper_bound']
        if where is None:
            result.append((parameter, float(values[0]), float(lower[0]), float(upper[0])))
            continue
        base = parameter.split('(')[0]
        for n, index in enumerate(indexes(where)):
            result.append(('%s(%d)' % (base, index), float(values[index - 1]), float(lower[min(n, len(lower) - 1)]),
                           float(upper[min(n, len(upper) - 1)])))
    return result


def make_starts(count, sigma, seed, folder):
    """Writes count start files to folder, as korvel -i reads them, and returns their paths."""
    values = estimates(os.path.join(MODELS, FIT))
    generator = random.Random(seed)
    paths = []
    for start in range(count):
        drawn = []
        for _, value, lower, upper in values:
            while True:
                candidate = value * math.exp(generator.gauss(0.0, sigma))
                if lower < candidate < upper:
                    break
            drawn.append(candidate)
        path = os.path.join(folder, 'near%02d.txt' % (start + 1))
        with open(path, 'w') as out:
            out.write(' '.join(name for name, _, _, _ in values) + '\n')
            out.write(' '.join(repr(value) for value in drawn) + '\n')
        paths.append(path)
    return paths


def fit(korvel, start, processor):
    """The ending, objective and processor time of korvel's fit from the start file."""
    child = subprocess.Popen(['taskset', '-c', str(processor), korvel, '-e', '-c', FIT, '-i', start], cwd=MODELS,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, universal_newlines=True)
    ending = '?'
    objective = float('nan')
    for line in child.stdout:
        line = line.strip()
        if line in ENDINGS:
            ending = line
        elif line.startswith('total_score:'):
            objective = float(line.split()[1])
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        ending = 'exit status %d' % (status >> 8)
    return ending, objective, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', action='append', required=True, help='NAME=PATH of a korvel binary')
    parser.add_argument('--count', type=int, default=10)
    parser.add_argument('--sigma', type=float, default=0.3)
    parser.add_argument('--seed', type=int, default=67)
    parser.add_argument('--processor', type=int, default=0)
    parser.add_argument('--output', help='the folder for the start files (default: a new one under /tmp)')
    options = parser.parse_args()
    builds = [build.split('=', 1) for build in options.build]
    folder = options.output or tempfile.mkdtemp(prefix='cod_near_starts.')
    os.makedirs(folder, exist_ok=True)
    starts = make_starts(options.count, options.sigma, options.seed, folder)
    print('start files in %s' % folder)
    results = {name: [] for name, _ in builds}
    print('%-8s %-10s %-22s %12s %8s' % ('start', 'build', 'ending', 'objective', 'cpu s'))
    for start in starts:
        for name, korvel in builds:
            ending, objective, seconds = fit(os.path.abspath(korvel), start, options.processor)
            results[name].append((objective, seconds))
            print('%-8s %-10s %-22s %12.3f %8.2f' % (os.path.basename(start)[:-4], name, ending, objective, seconds),
                  flush=True)
    for name, _ in builds:
        objectives = [objective for objective, _ in results[name]]
        seconds = sum(second for _, second in results[name])
        print('%-10s median objective %.3f, processor time %.1f s in all' % (name, statistics.median(objectives),
                                                                           seconds))


if __name__ == '__main__':
    main()
