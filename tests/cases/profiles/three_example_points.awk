# Shared by the checks of the example's profiles of three points: each point has a search that ends and a row of
# the estimate_value report, the fourteen estimates, the profiled value held at the point (with "(a)") and a finite
# objective. The case's check.awk sets point[1..3], the points' texts, and profiled, the profiled value's name as
# the report's header writes it.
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
  ending = " " profiled " total_score "
  if (substr(header, length(header) - length(ending) + 1) != ending) {
    print "the header does not end with the profiled value and total_score"; bad = 1
  }
  printf "searches %d  endings %d  rows %d  objectives %s %s %s\n", searches, endings, rows, objective[1], objective[2], objective[3]
  exit (searches == 3 && endings == 3 && rows == 3 && !bad) ? 0 : 1
}
