# The fitted r0 as the estimate_value report writes it must be the fit worked out in worked.md, 1111.1111109896472,
# to a ten-thousandth of a millionth of a fish: a text of six significant digits, 1111.11, is 0.0011 away, and
# a run started from it (-i) would find the catch capped by far more (catch_at_cap_reload).
# The fitted model's run warns of its capped catch, once: the search's runs, most of them at points where the catch is
# capped, warn of nothing.
$0 == "[fitted_values]" { getline; getline; r0 = $1; rows++ }
$0 == "[WARNING]" { warnings++ }
END {
  fit = 1111.1111109896472
  cap = 1000 / 0.9
  printf "rows %d  warnings %d  r0 %s  r0 - fit %.3g  cap - r0 %.3g\n", rows, warnings, r0, r0 - fit, cap - r0
  if (rows != 1 || warnings != 1) exit 1
  if (r0 - fit > 1e-10 || fit - r0 > 1e-10) { print "r0 is not the fit in every digit"; exit 1 }
  if (r0 >= cap) { print "r0 leaves the catch below its cap"; exit 1 }
  exit 0
}
