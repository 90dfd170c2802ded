# Each link is "n: objective: q". The posterior is the normal prior N(0.05, 0.1) cut at 0, whose mean is
# 0.05 + 0.1 phi(0.5) / (1 - Phi(-0.5)) = 0.05 + 0.1 x 0.352065 / 0.691462 = 0.100916: no link has q at or below 0,
# the chain comes near 0, and the links' mean is that of the cut prior (a chain that kept the links below 0 would
# have a mean near 0.05), though the chain went below 0 often (the count it gives of its rejections).
/^[0-9]+: / {
  q = $3; sub(/\(a\).*/, "", q)
  links++
  sum += q
  if (q + 0 <= 0) at_or_below++
  if (links == 1 || q + 0 < smallest) smallest = q + 0
}
/^The MCMC chain rejected [0-9]+ proposals at states the model refuses/ { rejected = $5 }
END {
  mean = links ? sum / links : 0
  printf "links %d  at or below 0 %d  smallest %.9g  mean %.6g  rejected %d\n", links, at_or_below, smallest, mean, rejected
  exit !(links == 4001 && at_or_below == 0 && smallest < 0.005 && mean > 0.085 && mean < 0.117 && rejected > 100)
}
