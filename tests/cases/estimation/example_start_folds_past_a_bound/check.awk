# The warning for r0 gives its place on the search's scale, beyond 1, and the value the fold brought it back to,
# inside the bounds 10 and 16 (log r0) and away from the upper one.
/estimate process\[recruitment\]\.r0 beyond its upper bound 16 on the search's scale \(/ {
  scaled = $0
  sub(/.*on the search's scale \(/, "", scaled)
  sub(/,.*/, "", scaled)
  value = $0
  sub(/.*folded it back to the value /, "", value)
  sub(/\..*/, "", value)
  found = 1
}
END {
  if (!found) { print "no warning for r0"; exit 1 }
  if (!(scaled + 0 > 1.001)) { print "r0 is at " scaled " on the search's scale"; exit 1 }
  if (!(value + 0 >= 10 && value + 0 < 15)) { print "r0 folded back to " value; exit 1 }
}
