# The capped catch of 2001 is the run's one warning.
$0 == "[WARNING]" { warnings++ }
END {
  printf "warnings %d\n", warnings
  exit warnings == 1 ? 0 : 1
}
