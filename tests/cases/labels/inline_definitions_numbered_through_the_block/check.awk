# The observation of inline definitions scores as its twin of named blocks with the same values.
$1 == "obs->index:" { index_score = $2 }
$1 == "obs->twin:" { twin_score = $2 }
END {
  printf "index %s twin %s\n", index_score, twin_score
  exit (index_score != "" && index_score == twin_score) ? 0 : 1
}
