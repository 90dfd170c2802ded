# Reads the 500 simulated "obs" lines of the ages observation: each composition's values times 50 must be whole
# counts that sum to exactly 50, and the counts at each age must have the mean 50 p and variance 50 p (1 - p) of a
# multinomial cell with its expected proportion p, each within four times its Monte Carlo error (worked.md).
# Exit status 0 when every check holds; each failure is printed.
BEGIN { n = 50; p[1] = 8 / 15; p[2] = 4 / 15; p[3] = 2 / 15; p[4] = 1 / 15 }
/^obs / {
  m++
  if (NF != 5) { print "composition " m " holds " NF - 1 " values, not 4"; bad = 1; next }
  total = 0
  for (a = 1; a <= 4; a++) {
    count = $(a + 1) * n
    whole = int(count + 0.5)
    if (count - whole > 1e-6 || whole - count > 1e-6) { print "composition " m ": " $(a + 1) " is no multiple of 1/50"; bad = 1 }
    total += whole; sum[a] += whole; squares[a] += whole * whole
  }
  if (total != n) { print "composition " m " holds " total " fish, not 50"; bad = 1 }
}
function near(label, x, target, error) {
  if (x - target > 4 * error || target - x > 4 * error) { printf "%s %g, not within 4 x %g of %g\n", label, x, error, target; bad = 1 }
}
END {
  if (m != 500) { print "there are " m " compositions, not 500"; exit 1 }
  for (a = 1; a <= 4; a++) {
    mean = sum[a] / m
    variance = (squares[a] - m * mean * mean) / (m - 1)
    mu = n * p[a]; sigma2 = mu * (1 - p[a])
    # A binomial's fourth central moment, n p q (1 + 3 p q (n - 2)), gives the error of a sample variance.
    fourth = sigma2 * (1 + 3 * p[a] * (1 - p[a]) * (n - 2))
    near("age " a " mean", mean, mu, sqrt(sigma2 / m))
    near("age " a " variance", variance, sigma2, sqrt((fourth - sigma2 * sigma2 * (m - 3) / (m - 1)) / m))
    printf "age %d: mean %.3f (%.3f), variance %.3f (%.3f)\n", a, mean, mu, variance, sigma2
  }
  exit bad ? 1 : 0
}
