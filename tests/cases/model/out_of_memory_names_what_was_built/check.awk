# The error's text whole, but for what the program had taken when it ran out, which differs from machine to machine.
/^Error: / { error = $0 }
END {
  taken = "the program had taken [0-9]+ MB when it asked for more"
  wanted = "^Error: The run ran out of memory while it built the model: " taken ", and this run may have at most " \
           "489 MB \\(the limit of its address space\\)\\. The partition holds 8388000 numbers at age \\(8388 categories " \
           "of 1000 ages\\) as active numbers of the automatic-differentiation library, 64 MB in the partition and " \
           "64 MB in the library's store of active numbers \\(8388608 of them\\), which doubles when it fills and keeps " \
           "the old store beside the new one while it grows: 256 MB at that moment\\. Give the run more memory, or " \
           "the model fewer categories, ages or years$"
  if (error !~ wanted) { print "not the partition's error: " error; exit 1 }
  exit 0
}
