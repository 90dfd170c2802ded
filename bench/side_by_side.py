#!/usr/bin/env python3
"""Runs korvel builds side by side on the same runs, as a user waits for them: each run in a process of its own,
pinned to one processor, the builds in turn within each round (so that the machine's other work falls on all of
them alike), and for each run and build the best processor time (user + system) of the rounds, with the page faults
of that run and the highest peak resident memory of all rounds. The peak is taken in a run of its own under
/usr/bin/time: the peak that the system reports for a child of this script counts the memory the child had before it
became korvel, a copy of this script's own (some 14 MB), so that a run of less showed that much whatever it took.
The standard output of each build's last run is kept in the output folder, for comparing the builds' results.

  bench/side_by_side.py --build main=/path/to/korvel --build mine=build/korvel \\
      --run "example=examples/simple:-e -c korvel.txt" --rounds 5 --processor 3
"""
import argparse
import os
import subprocess


def run_once(korvel, folder, arguments, processor, output):
    with open(output, 'wb') as out:
        child = subprocess.Popen(['taskset', '-c', str(processor), korvel] + arguments, cwd=folder, stdout=out,
                                 stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(child.pid, 0)
    return status, usage.ru_utime + usage.ru_stime, usage.ru_minflt + usage.ru_majflt


def peak_once(korvel, folder, arguments, processor, output):
    """The peak resident memory of one run, in MB, as /usr/bin/time reports it for the korvel it starts."""
    peak_file = os.path.abspath(output + '.peak')
    with open(os.devnull, 'wb') as out:
        subprocess.run(['/usr/bin/time', '-f', '%M', '-o', peak_file, 'taskset', '-c', str(processor), korvel] +
                       arguments, cwd=folder, stdout=out, stderr=subprocess.STDOUT)
    with open(peak_file) as peak:
        kilobytes = int(peak.read().split()[-1])
    os.remove(peak_file)
    return kilobytes / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', action='append', required=True, help='NAME=PATH of a korvel binary; the first is '
                        'the one the others are compared with')
    parser.add_argument('--run', action='append', required=True, help='NAME=FOLDER:ARGUMENTS')
    parser.add_argument('--rounds', type=int, default=5)
    parser.add_argument('--processor', type=int, default=0)
    parser.add_argument('--output', default='side_by_side')
    options = parser.parse_args()
    builds = [build.split('=', 1) for build in options.build]
    runs = []
    for run in options.run:
        name, rest = run.split('=', 1)
        folder, arguments = rest.split(':', 1)
        runs.append((name, folder, arguments.split()))
    os.makedirs(options.output, exist_ok=True)
    best = {}
    peak = {}
    for _ in range(options.rounds):
        for name, folder, arguments in runs:
            for build, korvel in builds:
                output = os.path.join(options.output, '%s.%s.out' % (name, build))
                status, seconds, faults = run_once(os.path.abspath(korvel), folder, arguments, options.processor,
                                                   output)
                rss = peak_once(os.path.abspath(korvel), folder, arguments, options.processor, output)
                if status != 0:
                    print('%s of %s ended with status %d' % (name, build, status))
                key = (name, build)
                if key not in best or seconds < best[key][0]:
                    best[key] = (seconds, faults)
                peak[key] = max(peak.get(key, 0.0), rss)
    print('%-12s %-10s %10s %10s %10s %8s' % ('run', 'build', 'cpu s', 'faults', 'peak MB', 'ratio'))
    for name, _, _ in runs:
        reference = best[(name, builds[0][0])][0]
        for build, _ in builds:
            seconds, faults = best[(name, build)]
            print('%-12s %-10s %10.4f %10d %10.1f %8.3f' % (name, build, seconds, faults, peak[(name, build)],
                                                          seconds / reference))


if __name__ == '__main__':
    main()
