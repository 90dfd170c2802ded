# Reads korvel's standard output and checks the chain report against the posterior of each of the three q, uniform
# on [0.2, 1.5] whichever transformation the chain moves it through: mean 0.85 and the share of links below each
# decile 0.2 + 1.3 k / 10 equal to k / 10 (worked.md), with the batch standard errors of ../chain_batches.awk; the
# start link is left out. Exit status 0 when every statistic agrees within four standard errors and the errors are
# small enough for the comparison to mean something.
END {
  if (!make_batches()) exit 1
  split("log sqrt inverse", names, " ")
  for (k = 1; k <= 3; k++) {
    use_estimate(k)
    mean_and_variance(0.85)
    printf "q_%s: mean %.4f (se %.4f)\n", names[k], tm, em
    if (off(tm, 0.85, em) || em > 0.015) bad = 1
    for (d = 1; d <= 9; d++) {
      share_below(0.2 + 1.3 * d / 10)
      printf "  below %.2f: %.4f (se %.4f)\n", 0.2 + 1.3 * d / 10, share, share_error
      if (off(share, d / 10, share_error) || share_error > 0.015) bad = 1
    }
  }
  exit bad ? 1 : 0
}
