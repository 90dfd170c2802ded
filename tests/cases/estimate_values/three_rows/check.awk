# Three runs, one per row: three objective reports.
/^\[objective\]$/ { runs++ }
END {
  printf "runs %d\n", runs
  exit runs == 3 ? 0 : 1
}
