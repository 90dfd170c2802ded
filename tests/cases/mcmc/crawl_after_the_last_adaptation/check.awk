# The warning counts the stretch since the last adaptation, not the whole chain: its proposals are the chain's less
# those made up to the adaptation, its acceptances likewise, and its rate is the one of those counts.
/^The MCMC chain adapted its step size after / { made_before = $9; accepted_before = $11 }
/^The MCMC chain made / { made = $5; accepted = $9 }
/after its last adaptation of the step size/ {
  text = $0
  sub(/.*, the MCMC chain accepted /, "", text)
  split(text, words, " ")
  warned_accepted = words[1]
  warned_made = words[4]
  rate = text
  sub(/.*an acceptance rate of /, "", rate)
  sub(/,.*/, "", rate)
}
END {
  printf "chain %d of %d, %d of %d up to the adaptation; warned of %d of %d at %s\n", accepted, made, accepted_before,
         made_before, warned_accepted, warned_made, rate
  if (made == 0 || made_before == 0) { print "no summary of the chain or of its adaptation"; exit 1 }
  if (warned_made != made - made_before || warned_accepted != accepted - accepted_before) exit 1
  if (rate != sprintf("%g", warned_accepted / warned_made)) exit 1
  exit 0
}
