# Works out from the chain's links what its summary must say, and that the summary comes after the chain report's
# end line. With keep 1, link k is the point after proposal k, and it differs from link k - 1 when that proposal
# was accepted. The first acceptance adapts the step size at the next proposal by 4.166667 times the acceptance
# rate since the start, 1 / (the proposals made by then).
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; end_line = NR; next }
in_chain {
  if ($1 != "0:" && $3 != previous) { accepted++; if (first == 0) first = $1 + 0 }
  previous = $3
  links++
  next
}
/^The MCMC chain adapted its step size/ { adaptation = $0; adaptation_line = NR }
/^The MCMC chain made/ { summary = $0; summary_line = NR }
END {
  step = 2.4 * 4.166667 / first
  want_adaptation = sprintf("The MCMC chain adapted its step size after %d proposals, 1 of them accepted: the acceptance rate since the chain began was %.6g, and the step size went from 2.4 to %.6g", first, 1 / first, step)
  want_summary = sprintf("The MCMC chain made 20 proposals and accepted %d of them, an acceptance rate of %.6g. Its final step size is %.6g", accepted, accepted / 20, step)
  failed = 0
  if (links != 21) { print "links: " links; failed = 1 }
  if (adaptation != want_adaptation) { print "adaptation line: " adaptation "\nwanted: " want_adaptation; failed = 1 }
  if (summary != want_summary) { print "summary line: " summary "\nwanted: " want_summary; failed = 1 }
  if (!(end_line > 0 && adaptation_line > end_line && summary_line > adaptation_line)) {
    print "the summary does not follow the chain report's end line"; failed = 1
  }
  exit failed
}
