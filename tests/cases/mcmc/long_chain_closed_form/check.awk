# Reads korvel's standard output and checks the chain report against the closed-form posterior of ln q:
# normal with mean -0.6440736 and variance 0.005 (worked.md), with the batch standard errors of
# ../chain_batches.awk; the start link is left out. Exit status 0 when both agree within four
# standard errors and the errors are small enough for the comparison to mean something.
END {
  mean_expected = -0.6440736; variance_expected = 0.005
  if (!make_batches()) exit 1
  for (i = 1; i <= n; i++) x[i] = log(x[i])
  mean_and_variance(mean_expected)
  printf "links %d  mean %.6f (se %.6f)  variance %.6f (se %.6f)\n", n, tm, em, tv, ev
  bad = off(tm, mean_expected, em) || off(tv, variance_expected, ev) || em > 0.005 || ev > 0.0005
  exit bad ? 1 : 0
}
