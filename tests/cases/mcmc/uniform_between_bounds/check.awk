# Reads korvel's standard output and checks the chain report against the uniform posterior on [0, 1]: the share
# of links below each decile k / 10 is k / 10 (worked.md). The Monte Carlo standard error of each share comes from
# its means over 50 batches of consecutive links, which carry the chain's autocorrelation; the start link is left
# out. Exit status 0 when every share agrees within four standard errors and the errors are small enough for the
# comparison to mean something.
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; next }
in_chain {
  value = $3
  sub(/\(a\)$/, "", value)
  if ($1 != "0:") { n++; x[n] = value + 0 }
}
END {
  batches = 50; size = int(n / batches)
  if (size < 10) { print "too few links: " n; exit 1 }
  for (k = 1; k <= 9; k++) {
    total = 0; spread = 0
    for (b = 0; b < batches; b++) {
      below = 0
      for (i = b * size + 1; i <= (b + 1) * size; i++) if (x[i] < k / 10) below++
      share[b] = below / size; total += share[b] / batches
    }
    for (b = 0; b < batches; b++) spread += (share[b] - total) ^ 2 / (batches - 1)
    error = sqrt(spread / batches)
    printf "below %.1f: %.4f (se %.4f)\n", k / 10, total, error
    if ((total - k / 10) ^ 2 > (4 * error) ^ 2 || error > 0.01) bad = 1
  }
  exit bad ? 1 : 0
}
