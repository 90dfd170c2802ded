# The example's steepness profiled at three points (../example_points.awk checks them). Nothing here depends
# on the example's data: only the points, 0.6, 0.75 and 0.9, are known in advance.
BEGIN { point[1] = "0.6(a)"; point[2] = "0.75(a)"; point[3] = "0.9(a)"; profiled = "process[recruitment].steepness" }
