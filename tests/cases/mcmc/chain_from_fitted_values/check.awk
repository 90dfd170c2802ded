# With the fitted values the search accepts its start at once. From a proposal covariance that is the inverse of the
# search's starting guess (no update of it) the chain accepted about 2 % of its proposals, so that the chance that
# a link (every 20th proposal) differs from the one before was about 1 - 0.98^20 = 0.33. From the curvature at the
# fit it accepts about as often as a chain after the ordinary fit, about a quarter: at half that, 12 %, a link
# differs with chance 1 - 0.88^20 = 0.92. Of the 100 link pairs at least 80 must differ: ten standard errors
# (sqrt(0.33 x 0.67 / 100) = 0.047) above the old 0.33.
/^\[chain\]/ { in_chain = 1; next }
/^\*end/ { in_chain = 0 }
in_chain && /^[0-9]+: / {
  values = $0
  sub(/^[0-9]+: [^:]*: /, "", values)
  if (links > 0 && values != previous) ++changed
  previous = values
  ++links
}
END {
  if (links != 101) { print "the chain has " links " links, not 101"; exit 1 }
  if (changed < 80) { print changed " of 100 links differ from the one before"; exit 1 }
}
