# Reads korvel's standard output and checks the chain report against the uniform posterior on [0, 1]: the share
# of links below each decile k / 10 is k / 10 (worked.md), with the batch standard errors of ../chain_batches.awk;
# the start link is left out. Exit status 0 when every share agrees within four standard errors and the errors are
# small enough for the comparison to mean something.
END {
  if (!make_batches()) exit 1
  for (k = 1; k <= 9; k++) {
    share_below(k / 10)
    printf "below %.1f: %.4f (se %.4f)\n", k / 10, share, share_error
    if (off(share, k / 10, share_error) || share_error > 0.01) bad = 1
  }
  exit bad ? 1 : 0
}
