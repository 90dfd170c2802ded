# The first round gains more than the margin of 0.01 from the start; the second begins at the first's best point and
# gains no more than the margin, so the fit ends where the second round began, the objective the fit reports.
function objective(line) { match(line, /at objective [0-9.]+/); return substr(line, RSTART + 13, RLENGTH - 13) + 0 }
/^Finished objective function call with score = / && start == "" { start = $8 + 0 }
/^The fit begins again as round 2 / { again = objective($0) }
/^Round 2 of the fit gained no more than / { ended = objective($0) }
/^total_score: / { total = $2 + 0 }
END {
  printf "started at %s, round 2 began at %s, the fit ended at %s, reported %s\n", start, again, ended, total
  if (!(start - again > 0.01) || again == "" || ended != again || total != again) exit 1
}
