# Reads korvel's standard output and checks that the chain, moving ln q between its bounds, keeps q itself within
# [0.2, 1.5] in every link and samples the posterior of ln q: normal with mean -0.6440736 and variance 0.005, as in
# ../long_chain_closed_form (the log-Jacobian ln q makes the chain on ln q sample the same posterior as one on q),
# within four of the batch standard errors of ../chain_batches.awk; the start link is left out. A chain that put
# the model's q against the bounds of ln q, or ln q into the model as q, would stand still or leave [0.2, 1.5].
END {
  if (!make_batches()) exit 1
  for (i = 1; i <= n; i++) {
    if (x[i] < 0.2 || x[i] > 1.5) { print "link " i " holds q = " x[i] ", outside [0.2, 1.5]"; bad = 1 }
    x[i] = log(x[i])
  }
  mean_and_variance(-0.6440736)
  printf "links %d  mean of ln q %.5f (se %.5f)  variance %.5f (se %.5f)\n", n, tm, em, tv, ev
  if (off(tm, -0.6440736, em) || off(tv, 0.005, ev) || em > 0.01 || ev > 0.002) bad = 1
  exit bad ? 1 : 0
}
