# Standard output holds no NUL byte, which a report opening the file anew would leave.
index($0, sprintf("%c", 0)) > 0 { print "NUL byte on line " NR; failed = 1 }
END { exit failed }
