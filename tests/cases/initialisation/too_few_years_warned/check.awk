# The phase of 300 years settles the spawning biomass at 106471 (a derived_quantity report of that run): at 15 years
# it is 59988.6, 43.7% below. The warning's extrapolated equilibrium must be near that, not merely say "below".
/^Warning: .* too few for the stock to settle/ {
  warned++
  match($0, /some [0-9.]+% below the [0-9.e+]+ that/)
  split(substr($0, RSTART, RLENGTH), words, " ")
  percent = words[2] + 0
  equilibrium = words[5] + 0
}
END {
  printf "warnings %d, %.1f%% below %g\n", warned, percent, equilibrium
  exit (warned == 1 && percent > 41 && percent < 46 && equilibrium > 103000 && equilibrium < 110000) ? 0 : 1
}
