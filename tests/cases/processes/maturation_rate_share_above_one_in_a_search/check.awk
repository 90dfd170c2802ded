# The share is the selectivity's largest value, at age 8, the oldest, where the logistic curve is
# alpha / (1 + 19^((4 - 8) / 2)) = alpha x 361 / 362: the fit's best point has a share of at most 1, and stands
# within a thousandth of it.
/^\[estimate_values\]/ { values = 1; next }
values && /^selectivity\[maturity\]\.alpha/ { named = 1; next }
values && named && NF == 1 { fitted = $1; values = 0 }
END {
  share = fitted * 361 / 362
  printf "fitted %s  share %.12g\n", fitted, share
  exit !(fitted != "" && share <= 1 && share > 0.999)
}
