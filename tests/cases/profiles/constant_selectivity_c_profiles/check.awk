# The objective at each point against that of a fit (korvel -e) of the same configuration with c fixed there in its
# block: 25.3481 at 0.5, 27.0478 at 1.25, 43.8972 at 2. A point's search starts where the last ended and stops where
# its test passes, within 0.01 of a minimum; a profile that left c at 1 gives 24.4717 at every point.
/^\[estimate_values\]/ { in_rows = 1; next }
/^\*end/ { in_rows = 0 }
in_rows && /total_score/ { next }
in_rows {
  value = $(NF - 1)
  sub(/\(a\)$/, "", value)
  score[value] = $NF
  ++rows
}
END {
  expected["0.5"] = 25.3481
  expected["1.25"] = 27.0478
  expected["2"] = 43.8972
  if (rows != 3) { print rows " rows, not 3"; exit 1 }
  for (c in expected) {
    if (!(c in score)) { print "no row at c = " c; exit 1 }
    difference = score[c] - expected[c]
    if (difference < -0.02 || difference > 0.02) { print "at c = " c ": " score[c] ", not " expected[c]; exit 1 }
  }
}
