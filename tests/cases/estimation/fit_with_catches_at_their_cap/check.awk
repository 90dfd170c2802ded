# The fitted model's run warns of each year whose catch the cap leaves short, and of nothing else: one warning for
# each penalty component of the objective report, in the order of the years, whose shortfall, the catch asked less
# the catch taken, gives the component: 1e-6 x shortfall^2. The catch taken has six digits, so its shortfall of
# some 20 t or more is known to 0.005 t, and its square to a part in 2000; a warning from a run of the search, or a
# catch taken that is not the one the penalty was told, misses by far more.
$0 == "[WARNING]" {
  warnings++
  getline; getline
  if (!match($0, /the stock cannot give the catch of [0-9.e+]+: at u_max 0\.05 it gives [0-9.e+]+,/)) {
    print "not a capped catch: " $0; bad = 1; next
  }
  split(substr($0, RSTART, RLENGTH), words, " ")
  asked = words[8] + 0; taken = words[14] + 0
  shortfall[warnings] = asked - taken
}
/^penalty->catch_must_be_taken\(fishing\): / { penalty[++penalties] = $2 + 0 }
END {
  for (i = 1; i <= warnings && i <= penalties; i++) {
    expected = 1e-6 * shortfall[i] ^ 2
    if (expected / penalty[i] > 1.002 || expected / penalty[i] < 0.998) {
      printf "warning %d: shortfall %g gives %g, the penalty is %g\n", i, shortfall[i], expected, penalty[i]; bad = 1
    }
  }
  printf "warnings %d  penalty components %d\n", warnings, penalties
  exit (warnings == penalties && warnings > 0 && !bad) ? 0 : 1
}
