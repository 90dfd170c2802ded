# Two minimisations, one at each bound; the pre-profile iteration minimises nothing.
/^Start Values \(scaled\):/ { searches++ }
END {
  printf "searches %d\n", searches
  exit searches == 2 ? 0 : 1
}
