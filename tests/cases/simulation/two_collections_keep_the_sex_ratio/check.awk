# Reads the 400 simulated "obs" lines of the ages observation: each composition's eight values (males at ages 1
# to 4, then females) times 50 must be whole counts that sum to exactly 50 over both sexes, the males among them
# must have the mean 50 x 0.6 and variance 50 x 0.6 x 0.4 of binomial(50, 0.6), and each cell's count the mean 50 p
# of its expected proportion p, each within four times its Monte Carlo error (worked.md).
# Exit status 0 when every check holds; each failure is printed.
BEGIN {
  n = 50; share = 0.6
  split("8 4 2 1", w, " ")
  for (a = 1; a <= 4; a++) { p[a] = share * w[a] / 15; p[a + 4] = (1 - share) * w[a] / 15 }
}
/^obs / {
  m++
  if (NF != 9) { print "composition " m " holds " NF - 1 " values, not 8"; bad = 1; next }
  total = 0; males = 0
  for (k = 1; k <= 8; k++) {
    count = $(k + 1) * n
    whole = int(count + 0.5)
    if (count - whole > 1e-6 || whole - count > 1e-6) { print "composition " m ": " $(k + 1) " is no multiple of 1/50"; bad = 1 }
    total += whole; sum[k] += whole
    if (k <= 4) males += whole
  }
  if (total != n) { print "composition " m " holds " total " fish, not 50"; bad = 1 }
  male_sum += males; male_squares += males * males
}
function near(label, x, target, error) {
  if (x - target > 4 * error || target - x > 4 * error) { printf "%s %g, not within 4 x %g of %g\n", label, x, error, target; bad = 1 }
}
END {
  if (m != 400) { print "there are " m " compositions, not 400"; exit 1 }
  mu = n * share; sigma2 = mu * (1 - share)
  mean = male_sum / m
  variance = (male_squares - m * mean * mean) / (m - 1)
  # A binomial's fourth central moment, n p q (1 + 3 p q (n - 2)), gives the error of a sample variance.
  fourth = sigma2 * (1 + 3 * share * (1 - share) * (n - 2))
  near("males mean", mean, mu, sqrt(sigma2 / m))
  near("males variance", variance, sigma2, sqrt((fourth - sigma2 * sigma2 * (m - 3) / (m - 1)) / m))
  printf "males: mean %.3f (%.3f), variance %.3f (%.3f)\n", mean, mu, variance, sigma2
  for (k = 1; k <= 8; k++) near("cell " k " mean", sum[k] / m, n * p[k], sqrt(n * p[k] * (1 - p[k]) / m))
  exit bad ? 1 : 0
}
