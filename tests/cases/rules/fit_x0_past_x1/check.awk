# The point the search ended at lies past x1 (6), and the error says so in the block's words, at that point.
/^Error: / {
  errors++
  at = $0; sub(/.* end with it at /, "", at); sub(/,.*/, "", at)
  words = index($0, "which its block refuses: At line 9 of file korvel.txt: x1: x1 (6) must be between x0 (") > 0
}
END {
  printf "errors %d  x0 %s  block's words %d\n", errors, at, words
  exit !(errors == 1 && at + 0 > 6 && words)
}
