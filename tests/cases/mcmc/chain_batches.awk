# Shared by the chain cases' checks. Collects the values of the first estimate of every link of the mcmc_chain report
# after the start link into x[1..n] (use_estimate takes another estimate's), and gives the Monte Carlo standard
# errors of statistics of them from their values over 50 batches of consecutive links, which carry the chain's
# autocorrelation.
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; next }
in_chain && $1 != "0:" {
  n++
  links[n] = $0
  x[n] = link_value(3)
}

# The value in field f of the current line, without its "(a)".
function link_value(f,    value) {
  value = $f
  sub(/\(a\)$/, "", value)
  return value + 0
}

# Makes x[1..n] the values of estimate k, counting the chain report's columns of values from 1.
function use_estimate(k,    i) {
  for (i = 1; i <= n; i++) {
    $0 = links[i]
    x[i] = link_value(k + 2)
  }
}

# Sets batches and size (links a batch); false, after a message, when the chain is too short for batches of 10.
function make_batches() {
  batches = 50; size = int(n / batches)
  if (size < 10) { print "too few links: " n; return 0 }
  return 1
}

# The mean of x and its variance about centre, with their standard errors: sets tm, em, tv and ev.
function mean_and_variance(centre,    b, i, m, v, bm, bv, sm, sv) {
  tm = 0; tv = 0
  for (b = 0; b < batches; b++) {
    m = 0; v = 0
    for (i = b * size + 1; i <= (b + 1) * size; i++) { m += x[i] / size; v += (x[i] - centre) ^ 2 / size }
    bm[b] = m; bv[b] = v; tm += m / batches; tv += v / batches
  }
  sm = 0; sv = 0
  for (b = 0; b < batches; b++) { sm += (bm[b] - tm) ^ 2 / (batches - 1); sv += (bv[b] - tv) ^ 2 / (batches - 1) }
  em = sqrt(sm / batches); ev = sqrt(sv / batches)
}

# The share of x below limit, with its standard error: sets share and share_error.
function share_below(limit,    b, i, below, shares, spread) {
  share = 0; spread = 0
  for (b = 0; b < batches; b++) {
    below = 0
    for (i = b * size + 1; i <= (b + 1) * size; i++) if (x[i] < limit) below++
    shares[b] = below / size; share += shares[b] / batches
  }
  for (b = 0; b < batches; b++) spread += (shares[b] - share) ^ 2 / (batches - 1)
  share_error = sqrt(spread / batches)
}

# True when the statistic lies more than four standard errors from the value expected.
function off(statistic, expected, error) { return (statistic - expected) ^ 2 > (4 * error) ^ 2 }
