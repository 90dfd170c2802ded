# Twenty rows: two of steepness, ten of m, five of the catch, three of ato95, in the profiles' order. Each profile's
# points lie within its bounds and its last is the upper bound exactly; the header's last five names are the four
# profiled values, then total_score.
function column(name) { return NF - 5 + name }
$0 == "[estimate_values]" { getline; in_block = 1; next }
$0 == "*end" { in_block = 0 }
in_block && /^[0-9-]/ {
  rows++
  value[rows, 1] = $(NF - 4); value[rows, 2] = $(NF - 3); value[rows, 3] = $(NF - 2); value[rows, 4] = $(NF - 1)
  m = value[rows, 2]; sub(/\(a\)$/, "", m)
  if (m + 0 < 0 || m + 0 > 1) { printf "row %d: m %s lies outside 0 to 1\n", rows, m; bad = 1 }
}
END {
  split("2 12 17 20", last_row, " ")
  split("0.2(a) 0(a) 0(a) 1e-20(a)", bound, " ")
  for (p = 1; p <= 4; p++) {
    if (value[last_row[p], p] != bound[p]) {
      printf "profile %d ends at %s, not at its bound %s\n", p, value[last_row[p], p], bound[p]; bad = 1
    }
  }
  printf "rows %d\n", rows
  exit (rows == 20 && !bad) ? 0 : 1
}
