# The two capped catches of the model and projection years are the run's only warnings: the initialisation years'
# capped catches warn of nothing.
$0 == "[WARNING]" { warnings++ }
END {
  printf "warnings %d\n", warnings
  exit warnings == 2 ? 0 : 1
}
