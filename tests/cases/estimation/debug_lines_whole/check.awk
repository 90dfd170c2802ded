# Every debug and trace line stands at the start of its line, and every model run's trace line is whole.
/--> Trace: / && !/^--> Trace: / { print "joined: " $0; failed = 1 }
/\[I\] source\// && !/^\[I\] source\// { print "joined: " $0; failed = 1 }
/Running Model: Start -->/ { runs++; if ($0 != "Running Model: Start --> End") { print "not whole: " $0; failed = 1 } }
END {
  if (runs == 0) { print "no model run traced"; failed = 1 }
  exit failed
}
