# Reads korvel's standard output and checks a50's links (the third estimate) against its posterior cut at the lower
# bound 7.35: mean 7.7356 and standard deviation 0.3168 (worked.md), with the batch standard errors of
# ../chain_batches.awk; the start link is left out. Exit status 0 when the mean and the variance about it agree
# within four standard errors, the errors are small enough for the comparison to mean something, and the chain's
# own standard deviation lies within 30% of 0.357, the figure this case was first asked to meet.
END {
  mean_expected = 7.7356; sd_expected = 0.3168
  if (!make_batches()) exit 1
  use_estimate(3)
  mean_and_variance(mean_expected)
  sd = sqrt(tv - (tm - mean_expected) ^ 2)
  printf "links %d  a50 mean %.4f (se %.4f)  variance %.5f (se %.5f)  sd %.4f\n", n, tm, em, tv, ev, sd
  bad = off(tm, mean_expected, em) || off(tv, sd_expected ^ 2, ev) || em > 0.03 || ev > 0.02
  bad = bad || sd < 0.7 * 0.357 || sd > 1.3 * 0.357
  exit bad ? 1 : 0
}
