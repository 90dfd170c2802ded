# Each candidate's run is reported and warns of the capped catch of 2000 (../catch_capped_projection/worked.md
# works it out), once: two such warnings in all (the run also warns that it writes no simulated observations).
/^Warning: .* cannot give the catch / { warnings++ }
END {
  printf "capped-catch warnings %d\n", warnings
  exit warnings == 2 ? 0 : 1
}
