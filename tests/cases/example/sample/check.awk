# Reads korvel's standard output of the example's MCMC run and checks that the chain samples around the fit: the
# mean of the kept links' scores above the start link's (the fitted minimum) is near 7, half the number of
# estimates the chain moves (worked.md). Exit status 0 when it is within 4.5 to 9.5.
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; next }
in_chain {
  score = $2
  sub(/\(a\):?$/, "", score)
  if ($1 == "0:") { start = score + 0; next }
  links++; above += score - start
  if (NF != 16) { print "link " $1 " holds " NF - 2 " values, not 14"; bad = 1 }
}
END {
  if (links != 100) { print "the chain holds " links " links after the start, not 100"; exit 1 }
  mean = above / links
  printf "mean score above the start %.3f over %d links\n", mean, links
  exit (bad || mean < 4.5 || mean > 9.5) ? 1 : 0
}
