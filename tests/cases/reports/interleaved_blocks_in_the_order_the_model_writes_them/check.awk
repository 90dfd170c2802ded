# The blocks' labels and years in the order they came out: summer then winter of each year, 1990 to 2009.
/^\*after_/ { label = substr($0, 2) }
/^year: / && label != "" { seen = seen label " " $2 "\n"; label = "" }
END {
  for (year = 1990; year <= 2009; ++year) wanted = wanted "after_summer " year "\nafter_winter " year "\n"
  if (seen != wanted) { printf "blocks in this order:\n%s", seen; exit 1 }
}
