# Each block opens with its label and holds the links 0 to 10 in order and nothing else, up to the next block or the
# error's empty lines.
function close_block() {
  if (block != "" && next_link != 11) { print block " holds " next_link " links in order, not 11"; failed = 1 }
  block = ""
}
/^\[chain\]$/ || /^\[chain_again\]$/ { close_block(); block = $0; blocks = blocks " " block; next_link = 0; next }
block != "" && /^$/ { close_block(); next }
block != "" {
  if ($1 != next_link ":") { print block ": \"" $0 "\" where link " next_link " belongs"; failed = 1 }
  next_link++
}
END {
  close_block()
  if (blocks != " [chain] [chain_again]") { print "blocks:" blocks; failed = 1 }
  exit failed
}
