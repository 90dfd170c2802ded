# The search that went on is stopped again after as many iterations again (640 in all), where it had gained since it
# went on; the trust-region search after it gains more than the margin of 0.01 before each time it begins again with
# the curvature where it stands, and it begins again lower each time; the fit ends below where that search began,
# within the limit (the search's count starts at 1 for the start and ends one past the limit of 2600).
/^Finished objective function call with score = / { values++ }
/^Search 6 of the fit/ { match($0, /at objective [0-9.]+/); went_on = substr($0, RSTART + 13, RLENGTH - 13) + 0 }
/^Search 7 of the fit/ { match($0, /at objective [0-9.]+/); region = substr($0, RSTART + 13, RLENGTH - 13) + 0 }
/^The trust-region search begins again at score / {
  score = $8 + 0
  last = again > 0 ? again : region
  if (!(score < last - 0.01)) { printf "begins again at %s, not 0.01 below %s\n", score, last; bad = 1 }
  again = score
}
/^total_score: / { total = $2 + 0 }
END {
  printf "went on at %s, trust region from %s, began again %s, ended at %s, function values %d\n", went_on, region,
         again, total, values
  if (!(region < went_on - 0.01) || again == 0 || !(total < again) || values > 2601) bad = 1
  exit bad
}
