# One minimisation per profile point, 5 for q and 3 for r0, and one report row after each (a row of numbers
# ends in a blank, like the header); the pre-profile iteration minimises nothing.
/^Start Values \(scaled\):/ { searches++ }
/^-?[0-9][0-9.e+-]* / { rows++ }
END {
  printf "searches %d  rows %d\n", searches, rows
  exit (searches == 8 && rows == 8) ? 0 : 1
}
