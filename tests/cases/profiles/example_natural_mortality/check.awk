# The example's first natural mortality rate profiled at three points (../example_points.awk checks them).
# Nothing here depends on the example's data: only the points, 0.08, 0.12 and 0.16, are known in advance.
BEGIN { point[1] = "0.08(a)"; point[2] = "0.12(a)"; point[3] = "0.16(a)"; profiled = "process[natural_mortality].m(1)" }
