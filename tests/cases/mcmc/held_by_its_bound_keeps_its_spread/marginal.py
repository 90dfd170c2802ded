# The posterior of a50 cut at its lower bound 7.35, on its own: the marginal of the chain's target over the other 13
# estimates, by Laplace's approximation at each point of a likelihood profile over a50, and its mean and standard
# deviation by the trapezoid rule over the profile's points.
#   korvel -p -c profile.txt > profile.out      (the profile's fitted values and total_score, every 0.05 of a50)
#   python3 marginal.py korvel korvel.txt profile.out
# The objective at each point comes from korvel -r on the case's korvel.txt with an objective_function assert of
# value 0 added, whose failure prints the objective whole. The chain moves log r0, log q and the rest as they are, and its target is the objective less
# log r0 and log q (the uniform priors on r0 and q, as written, on that scale); at a profile point a with fitted z*,
# objective S(a) and Hessian H over the 13 others (central differences), with b the gradient of the target's
# exponent there, the marginal is exp(-S(a) + log r0 + log q + b' H^-1 b / 2) (2 pi)^(13/2) det(H)^(-1/2).
import math, os, subprocess, sys, tempfile
from multiprocessing import Pool

korvel, model, profile_file = sys.argv[1], sys.argv[2], sys.argv[3]
folder = tempfile.mkdtemp()
config = os.path.join(folder, 'assert.txt')
with open(config, 'w') as out:
    out.write('!include %s\n\n@assert total\ntype objective_function\nvalue 0\n' % os.path.abspath(model))
lines = [l.split() for l in open(profile_file).read().split('\n')]
start = next(i for i, l in enumerate(lines) if l and l[0] == '[estimate_values]')
rows = []
for l in lines[start + 1:]:
    if not l or l[0].startswith('*'): break
    rows.append(l)
names = rows[0][:-2]                     # the profile adds a50 and total_score after the estimates
points = [[float(v) for v in r[:-2]] for r in rows[1:]]
scores = [float(r[-1]) for r in rows[1:]]
A50 = names.index('selectivity[fishery].a50')
logged = [names.index('process[recruitment].r0'), names.index('catchability[survey_q].q')]
free = [i for i in range(len(names)) if i != A50]

def objective(x):
    path = os.path.join(folder, 'point%d.txt' % os.getpid())
    with open(path, 'w') as out:
        out.write(' '.join(names) + '\n' + ' '.join(repr(v) for v in x) + '\n')
    text = subprocess.run([korvel, '-r', '-c', config, '-i', path], capture_output=True, text=True).stdout
    return float(text.split('had actual value ')[1].split()[0])

def to_x(y): return [math.exp(v) if i in logged else v for i, v in enumerate(y)]
def to_y(x): return [math.log(v) if i in logged else v for i, v in enumerate(x)]

def cholesky_logdet_and_solve(H, b):
    n = len(H); L = [[0.0] * n for _ in range(n)]
    for j in range(n):
        s = H[j][j] - sum(L[j][k] ** 2 for k in range(j))
        if s <= 0: raise ValueError('not positive definite')
        L[j][j] = math.sqrt(s)
        for i in range(j + 1, n): L[i][j] = (H[i][j] - sum(L[i][k] * L[j][k] for k in range(j))) / L[j][j]
    z = [0.0] * n
    for i in range(n): z[i] = (b[i] - sum(L[i][k] * z[k] for k in range(i))) / L[i][i]
    x = [0.0] * n
    for i in reversed(range(n)): x[i] = (z[i] - sum(L[k][i] * x[k] for k in range(i + 1, n))) / L[i][i]
    return 2 * sum(math.log(L[i][i]) for i in range(n)), x

def correction(x0, pool):
    # The log of the marginal at this profile point, less -S(a): log r0 + log q + b' H^-1 b / 2 - log det(H) / 2.
    y0 = to_y(x0); n = len(free)
    h = [0.01 if i in logged else 0.01 * max(1.0, abs(y0[i])) for i in free]
    def at(d):
        y = list(y0)
        for a, v in d.items(): y[free[a]] += v
        return to_x(y)
    todo = [at({})]
    for a in range(n):
        todo += [at({a: h[a]}), at({a: -h[a]})]
        for c in range(a):
            todo += [at({a: h[a], c: h[c]}), at({a: h[a], c: -h[c]}), at({a: -h[a], c: h[c]}), at({a: -h[a], c: -h[c]})]
    values = pool.map(objective, todo)
    k = 0; f0 = values[k]; k += 1
    H = [[0.0] * n for _ in range(n)]; grad = [0.0] * n
    for a in range(n):
        up, down = values[k], values[k + 1]; k += 2
        H[a][a] = (up - 2 * f0 + down) / (h[a] * h[a]); grad[a] = (up - down) / (2 * h[a])
        for c in range(a):
            pp, pm, mp, mm = values[k:k + 4]; k += 4
            H[a][c] = H[c][a] = (pp - pm - mp + mm) / (4 * h[a] * h[c])
    b = [(1.0 if free[a] in logged else 0.0) - grad[a] for a in range(n)]
    logdet, solution = cholesky_logdet_and_solve(H, b)
    return sum(y0[i] for i in logged) + 0.5 * sum(b[a] * solution[a] for a in range(n)) - 0.5 * logdet, f0

if __name__ == '__main__':
    grid = list(range(0, len(points), 4))
    with Pool(4) as pool:
        taken = {}
        for g in grid:
            c, f0 = correction(points[g], pool)
            taken[g] = c
            print('a50 %.4f  objective %.10g (profile %.10g)  log correction %.6f' % (points[g][A50], f0, scores[g], c), flush=True)
    # Linear in between the points where it was taken; the profile's own points hold the objective.
    def corrected(i):
        below = max(g for g in grid if g <= i); above = min([g for g in grid if g >= i] or [below])
        if above == below: return taken[below]
        t = (i - below) / (above - below)
        return (1 - t) * taken[below] + t * taken[above]
    last = max(grid)
    for label, use in (('profile alone', False), ('marginal', True)):
        a = [points[i][A50] for i in range(last + 1)]
        logp = [-scores[i] + (corrected(i) if use else 0.0) for i in range(last + 1)]
        top = max(logp); w = [math.exp(v - top) for v in logp]
        Z = sum((w[i] + w[i + 1]) / 2 * (a[i + 1] - a[i]) for i in range(len(a) - 1))
        m = sum((w[i] * a[i] + w[i + 1] * a[i + 1]) / 2 * (a[i + 1] - a[i]) for i in range(len(a) - 1)) / Z
        v = sum((w[i] * (a[i] - m) ** 2 + w[i + 1] * (a[i + 1] - m) ** 2) / 2 * (a[i + 1] - a[i]) for i in range(len(a) - 1)) / Z
        print('%s: a50 from %.2f to %.2f, mean %.4f, sd %.4f, weight at the end %.2g' % (label, a[0], a[-1], m, math.sqrt(v), w[-1]))
