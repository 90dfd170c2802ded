# Five points, each searched, the last on the upper bound exactly (../example_points.awk checks them).
BEGIN {
  points = 5
  point[1] = "-1e+308(a)"; point[2] = "-5e+307(a)"; point[3] = "0(a)"; point[4] = "5e+307(a)"; point[5] = "1e+308(a)"
  profiled = "selectivity[natural_mortality_at_age].a50"
}
