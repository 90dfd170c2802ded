# The share in the error is the selectivity's largest value, at age 8, the oldest, where the logistic curve is
# alpha / (1 + 19^((4 - 8) / 2)) = alpha x 361 / 362 at the search's last point: above 1. The error names where the
# model stands and the selectivity.
/^Error: / {
  errors++
  share = $0; sub(/.* the share /, "", share); sub(/ .*/, "", share)
  words = index($0, "Error: At line 38 in file ../share_model.txt: maturation: in the initialisation phase init, time step one, the share ") == 1 && index($0, ", the selectivity maturity at that age) is more than 1") > 0
}
# The search's last point.
/^candidates \(unscaled\): / { alpha = $3; sub(/\(a\).*/, "", alpha) }
END {
  printf "errors %d  share %s  alpha %s  words %d\n", errors, share, alpha, words
  difference = share - alpha * 361 / 362
  exit !(errors == 1 && share + 0 > 1 && words && difference < 1e-5 && difference > -1e-5)
}
