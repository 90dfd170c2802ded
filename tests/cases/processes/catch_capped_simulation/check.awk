# Each candidate's run is reported and warns of the capped catch of 2000 (../catch_capped_projection/worked.md
# works it out), once: two warnings in all.
$0 == "[WARNING]" { warnings++ }
END {
  printf "warnings %d\n", warnings
  exit warnings == 2 ? 0 : 1
}
