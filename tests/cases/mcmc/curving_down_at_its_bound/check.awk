# Reads korvel's standard output and checks the chain report against the closed-form posterior of q, the lognormal
# with mu 1 and cv 1 cut at 2 and 10: mean 3.1313236 and variance 1.5471208 (worked.md), with the batch standard
# errors of ../chain_batches.awk; the start link is left out. Exit status 0 when both agree within four standard
# errors and the errors are small enough for the comparison to mean something.
END {
  mean_expected = 3.1313236; variance_expected = 1.5471208
  if (!make_batches()) exit 1
  mean_and_variance(mean_expected)
  printf "links %d  mean %.5f (se %.5f)  variance %.5f (se %.5f)  sd %.5f\n", n, tm, em, tv, ev, sqrt(tv)
  bad = off(tm, mean_expected, em) || off(tv, variance_expected, ev) || em > 0.03 || ev > 0.1
  exit bad ? 1 : 0
}
