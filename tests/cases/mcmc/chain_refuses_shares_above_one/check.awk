# Each link is "n: objective: alpha". The share is the maturity curve's largest value, at age 8, the oldest, where
# the logistic curve is alpha / (1 + 19^((4 - 8) / 2)) = alpha x 361 / 362: no link has a share above 1, though the
# chain went there often (the count it gives of its rejections), and the chain does reach the limit's neighbourhood.
/^[0-9]+: / {
  alpha = $3; sub(/\(a\).*/, "", alpha)
  links++
  if (alpha * 361 / 362 > 1) above++
  if (alpha + 0 > largest) largest = alpha + 0
}
/^The MCMC chain rejected [0-9]+ proposals at states the model refuses/ { rejected = $5 }
END {
  printf "links %d  above %d  largest %.9g  rejected %d\n", links, above, largest, rejected
  exit !(links == 4001 && above == 0 && largest * 361 / 362 > 0.99 && rejected > 100)
}
