# Reads korvel's standard output and checks the chain report against the closed-form posterior of q, the normal
# with mean 5 and sd 1 cut at 4 and 10: mean 5.2875983 and variance 0.6296783 (worked.md), with the batch standard
# errors of ../chain_batches.awk; the start link is left out. Exit status 0 when both agree within four standard
# errors and the errors are small enough for the comparison to mean something.
END {
  mean_expected = 5.2875983; variance_expected = 0.6296783
  if (!make_batches()) exit 1
  mean_and_variance(mean_expected)
  printf "links %d  mean %.5f (se %.5f)  variance %.5f (se %.5f)  sd %.5f\n", n, tm, em, tv, ev, sqrt(tv)
  bad = off(tm, mean_expected, em) || off(tv, variance_expected, ev) || em > 0.02 || ev > 0.02
  exit bad ? 1 : 0
}
