# The direction in which the objective curves down is mostly ato95's, the estimate the search left at 0.99 on its
# scale: named first.
/does not curve upwards/ && /its curvature is -[0-9.e+-]* along selectivity\[fishery\]\.ato95 \(/ { named = 1 }
END { if (!named) { print "the warning does not name ato95 first"; exit 1 } }
