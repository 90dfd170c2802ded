# One warning for the three candidates' runs, before the first candidate's reports end.
/too few for the stock to settle/ { warned++ }
END {
  printf "warnings %d\n", warned
  exit warned == 1 ? 0 : 1
}
