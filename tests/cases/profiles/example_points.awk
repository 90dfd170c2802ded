# Shared by the checks of the example's profiles: each point has a search that ends (after restarts of its own, if
# it needs them) and a row of the estimate_value report, the fourteen estimates, the profiled value held at the point (with "(a)") and a finite objective. The
# case's check.awk sets point[1..points], the points' texts, points (3 when it does not), and profiled, the profiled
# value's name as the report's header writes it.
/^Start Values \(scaled\):/ { searches++ }
/^(VUZ CONVERGENCE|Convergence Unclear|Max Evaluations)$/ { endings++ }
$0 == "[estimate_values]" { getline; header = $0 }
/^[0-9][0-9.e+-]* / && NF == 16 {
  rows++
  if ($15 != point[rows]) { printf "row %d holds %s, not the point %s\n", rows, $15, point[rows]; bad = 1 }
  if ($16 !~ /^-?[0-9][0-9.]*(e[+-][0-9]+)?$/) { printf "row %d: objective %s is not a finite number\n", rows, $16; bad = 1 }
  objective[rows] = $16
}
END {
  if (!points) points = 3
  ending = " " profiled " total_score "
  if (substr(header, length(header) - length(ending) + 1) != ending) {
    print "the header does not end with the profiled value and total_score"; bad = 1
  }
  printf "searches %d  endings %d  rows %d  objectives", searches, endings, rows
  for (k = 1; k <= rows; k++) printf " %s", objective[k]
  printf "\n"
  exit (searches >= points && endings == points && rows == points && !bad) ? 0 : 1
}
