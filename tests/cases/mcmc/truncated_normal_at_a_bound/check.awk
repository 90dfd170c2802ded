# Reads korvel's standard output and checks the chain report against the closed-form posterior of q, the normal
# with mean 5 and sd 1 cut at 4 and 10: mean 5.2875983 and variance 0.6296783 (worked.md). The Monte Carlo
# standard errors come from the means of 50 batches of consecutive links, which carry the chain's autocorrelation;
# the start link is left out. Exit status 0 when both agree within four standard errors and the errors are small
# enough for the comparison to mean something.
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; next }
in_chain {
  value = $3
  sub(/\(a\)$/, "", value)
  if ($1 != "0:") { n++; x[n] = value + 0 }
}
END {
  mean_expected = 5.2875983; variance_expected = 0.6296783
  batches = 50; size = int(n / batches)
  if (size < 10) { print "too few links: " n; exit 1 }
  for (b = 0; b < batches; b++) {
    m = 0; v = 0
    for (i = b * size + 1; i <= (b + 1) * size; i++) { m += x[i] / size; v += (x[i] - mean_expected) ^ 2 / size }
    bm[b] = m; bv[b] = v; tm += m / batches; tv += v / batches
  }
  for (b = 0; b < batches; b++) { sm += (bm[b] - tm) ^ 2 / (batches - 1); sv += (bv[b] - tv) ^ 2 / (batches - 1) }
  em = sqrt(sm / batches); ev = sqrt(sv / batches)
  printf "links %d  mean %.5f (se %.5f)  variance %.5f (se %.5f)  sd %.5f\n", n, tm, em, tv, ev, sqrt(tv)
  bad = (tm - mean_expected) ^ 2 > (4 * em) ^ 2 || (tv - variance_expected) ^ 2 > (4 * ev) ^ 2
  bad = bad || em > 0.02 || ev > 0.02
  exit bad ? 1 : 0
}
