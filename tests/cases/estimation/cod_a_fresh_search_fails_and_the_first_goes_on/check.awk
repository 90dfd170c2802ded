# The fit's searches together take no more function values than the limit allows: the search's count starts at 1
# for the start and ends one past the limit of 1500.
/^Finished objective function call with score = / { values++ }
END {
  printf "function values %d\n", values
  exit values <= 1501 ? 0 : 1
}
