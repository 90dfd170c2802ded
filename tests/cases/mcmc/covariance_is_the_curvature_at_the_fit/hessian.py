# The Hessian of the example's objective on the scale the search moves its estimates on (log r0, log q, the rest as
# they are), by central differences of objective values that korvel -r reports exactly (through an objective assert
# of value 0, whose failure prints the actual value whole), at the point given by a fitted-values file. It gave the
# curvature that check.awk holds:
#   korvel -e -c fit.txt -i start.txt            (examples/simple/fit.txt, which writes fitted.out)
#   python3 hessian.py korvel assert.txt fitted.out
# with assert.txt the example's korvel.txt and an objective_function assert of value 0.
import math, os, subprocess, sys, tempfile
korvel, config, point_file = sys.argv[1], sys.argv[2], sys.argv[3]
lines = [l for l in open(point_file).read().split('\n') if l.strip() and not l.startswith('[') and not l.startswith('*')]
names = lines[0].split(); x0 = [float(v) for v in lines[1].split()]
logged = [0, 1]
def to_y(x): return [math.log(v) if i in logged else v for i, v in enumerate(x)]
def to_x(y): return [math.exp(v) if i in logged else v for i, v in enumerate(y)]
point_file_for_run = os.path.join(tempfile.mkdtemp(), 'point.txt')
cache = {}
def f(y):
    key = tuple(y)
    if key in cache: return cache[key]
    with open(point_file_for_run, 'w') as out:
        out.write(' '.join(names) + '\n' + ' '.join(repr(v) for v in to_x(y)) + '\n')
    text = subprocess.run([korvel, '-r', '-c', config, '-i', point_file_for_run], capture_output=True, text=True).stdout
    value = float(text.split('had actual value ')[1].split()[0])
    cache[key] = value
    return value
y0 = to_y(x0); n = len(y0)
h = [0.01 if i in logged else 0.01 * max(1.0, abs(y0[i])) for i in range(n)]
def at(d):
    return [y0[i] + d.get(i, 0.0) for i in range(n)]
f0 = f(y0)
H = [[0.0] * n for _ in range(n)]
for i in range(n):
    H[i][i] = (f(at({i: h[i]})) - 2 * f0 + f(at({i: -h[i]}))) / (h[i] * h[i])
    for j in range(i):
        v = (f(at({i: h[i], j: h[j]})) - f(at({i: h[i], j: -h[j]})) - f(at({i: -h[i], j: h[j]})) + f(at({i: -h[i], j: -h[j]}))) / (4 * h[i] * h[j])
        H[i][j] = H[j][i] = v
print(repr(f0))
for row in H: print(' '.join('%.10g' % v for v in row))
