# The search ends inside the bounds, between the start's 1.5 and the upper bound 1.968, near the fit's 1.966: the
# fourth final value is ato95.
/^final: / {
  split($0, values, /[(]a[)], */)
  sub(/^final: /, "", values[1])
  ato95 = values[4] + 0
  found = 1
}
END {
  if (!found) { print "no final line"; exit 1 }
  if (!(ato95 > 1.9 && ato95 < 1.968)) { print "ato95 ends at " ato95; exit 1 }
}
