# The search ended with the male proportion above 0.6, and the error gives the sum there with the female 0.4, in
# the block's words.
/^Error: / {
  errors++
  at = $0; sub(/.* end with it at /, "", at); sub(/,.*/, "", at)
  total = $0; sub(/.* sum total is /, "", total); sub(/\(a\).*/, "", total)
  words = index($0, "which its block refuses: At line 34 of file ../model.txt: proportions sum total is ") > 0
}
END {
  printf "errors %d  male %s  total %s  block's words %d\n", errors, at, total, words
  difference = total - (at + 0.4)
  exit !(errors == 1 && at + 0 > 0.6 && words && difference < 1e-5 && difference > -1e-5)
}
