# Five points, each searched, the last on the upper bound exactly (../example_points.awk checks them).
BEGIN {
  points = 5
  point[1] = "1e+308(a)"; point[2] = "7.5e+307(a)"; point[3] = "5e+307(a)"; point[4] = "2.5e+307(a)"; point[5] = "1(a)"
  profiled = "selectivity[maturity].ato95"
}
