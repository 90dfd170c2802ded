# Each point's fit holds the catch at its cap: r0 below 1000 / u_max, so that the catch asks for more than u_max.
$0 == "[values]" { getline; in_block = 1; next }
in_block && $0 == "*end" { in_block = 0 }
in_block {
  u_max = $2; sub(/\(a\)/, "", u_max)
  capped += ($1 < 1000 / u_max)
  rows++
}
END {
  printf "rows %d  capped %d\n", rows, capped
  exit (rows == 2 && capped == 2) ? 0 : 1
}
