# Each block opens with its label, holds the links 0 to 20 in order and nothing else, and ends with its end line.
/^\[chain\]$/ || /^\[chain_again\]$/ { block = $0; blocks = blocks " " block; next_link = 0; next }
block != "" && /^\*end$/ {
  if (next_link != 21) { print block " holds " next_link " links in order, not 21"; failed = 1 }
  block = ""
  next
}
block != "" {
  if ($1 != next_link ":") { print block ": \"" $0 "\" where link " next_link " belongs"; failed = 1 }
  next_link++
}
END {
  if (blocks != " [chain] [chain_again]") { print "blocks:" blocks; failed = 1 }
  exit failed
}
