# Every link of a chain that accepted nothing is its start.
/^\[chain\]$/ { in_chain = 1; next }
in_chain && /^\*end$/ { in_chain = 0; next }
in_chain { links++; value = $2 " " $3; if (links == 1) start = value; else if (value != start) moved++ }
END {
  if (links != 11 || moved > 0) { print links " links, " moved + 0 " of them away from the start"; exit 1 }
}
