# The error's text whole, but for what the program had taken when it ran out, which differs from machine to machine.
/^Error: / { error = $0 }
END {
  taken = "the program had taken [0-9]+ MB when it asked for more"
  wanted = "^Error: The run ran out of memory while it recorded the automatic-differentiation tape of the model for the " \
           "search's gradients: the tape outgrew its buffers, and the part of it that the library keeps beyond them " \
           "could not grow from 128 MB to 256 MB; " taken ", and this run may have at most 469 MB \\(the limit of its " \
           "address space\\)\\. Give the run more memory, or the model fewer categories, ages or years$"
  if (error !~ wanted) { print "not the tape's error: " error; exit 1 }
  exit 0
}
