# The maturity curve is alpha at age 19 and older, where the maturation's share is largest: the fit's alpha, the
# last of the estimate_value report's values, is at most 1.
/^\[fitted\]/ { values = 1; next }
values && /^\*end/ { values = 0 }
values && $1 ~ /^[0-9]/ { fitted = $NF }
END {
  printf "fitted alpha %s\n", fitted
  exit !(fitted != "" && fitted + 0 <= 1)
}
