# One minimisation per profile point, 4 for q and 3 for r0, and one report row after each (a row of numbers
# ends in a blank, like the header); the pre-profile iteration minimises nothing. On standard output the rows form
# one block, the report's label, its header and the seven rows up to its "*end", with no trace line between them,
# so that a reader of report blocks finds every point.
/^Start Values \(scaled\):/ { searches++ }
/^-?[0-9][0-9.e+-]* / { rows++ }
$0 == "[values]" { blocks++; in_block = 1; next }
in_block && $0 == "*end" { in_block = 0; next }
in_block { block_lines++ }
END {
  printf "searches %d  rows %d  blocks %d  lines in the block %d\n", searches, rows, blocks, block_lines
  exit (searches == 7 && rows == 7 && blocks == 1 && block_lines == 8) ? 0 : 1
}
