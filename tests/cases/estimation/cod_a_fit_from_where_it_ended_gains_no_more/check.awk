# A fit started where the fit of the case beside this one ended gains no more than the margin of 0.01.
/^Finished objective function call with score = / && start == "" { start = $8 + 0 }
/^total_score: / { total = $2 + 0 }
END {
  printf "started at %s, ended at %s\n", start, total
  if (start == "" || total == "" || total > start || start - total > 0.01) exit 1
}
