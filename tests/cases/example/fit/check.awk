# Reads korvel's standard output of the example's estimation and checks the fitted values against the values the
# data were simulated from, and the final objective against the objective at those values (worked.md). Exit
# status 0 when every check holds; each failure is printed.
$0 == "[estimate_values]" { getline names; getline values; n = split(names, name, " "); split(values, value, " ") }
/^total_score: / { total = $2 + 0; have_total = 1 }
function within(label, x, low, high) {
  if (x >= low && x <= high) return
  printf "%s = %g, outside %g to %g\n", label, x, low, high; bad = 1
}
END {
  if (n != 14) { print "the estimate_value report holds " n " estimates, not 14"; exit 1 }
  for (i = 1; i <= n; i++) {
    x = value[i] + 0
    if (name[i] == "process[recruitment].r0") within(name[i], x, 1500000, 2500000)
    else if (name[i] == "catchability[survey_q].q") within(name[i], x, 0.00015, 0.00025)
    else if (name[i] == "selectivity[fishery].a50") within(name[i], x, 6, 8)
    else if (name[i] == "selectivity[fishery].ato95") within(name[i], x, 1, 3)
    else if (name[i] ~ /^process\[recruitment\]\.ycs_values\([0-9]+\)$/) within(name[i], x, 0.3, 3)
    else { print "unexpected estimate " name[i]; bad = 1 }
  }
  if (!have_total) { print "no total_score"; exit 1 }
  if (total >= 49.1659) { printf "total_score %g is not below 49.1659, the objective at the true values\n", total; bad = 1 }
  printf "total_score %g\n", total
  exit bad ? 1 : 0
}
