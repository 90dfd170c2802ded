# The first point's search starts from the configured values; the point after the failed one starts from them too,
# not from where the failed search ended (r0 = 1044.03, its y -0.4214); the rows of the points that converge hold
# the census's r0 = 1000 exp(ln(1.09) / 2) = 1044.0307 and c = 250 exp(ln(1.04) / 2) / (q r0): 0.4883975 at q 0.5
# and 0.2441987 at q 1, where the objective is ln sigma_s + ln sigma_c = -2.8449471.
function near(x, y, tolerance) { return x - y < tolerance && y - x < tolerance }
/^Start Values \(scaled\):/ { if (first == "") first = $0; if (after_warning && next_start == "") next_start = $0 }
/did not converge at its point catchability\[survey_q\]\.q = 1e-300:/ { after_warning = 1 }
in_block && $4 == "0.5(a)" { half = near($1, 0.4883975, 1e-6) && near($2, 1044.0307, 1e-3) && near($5, -2.8449471, 1e-6) }
in_block && $4 == "1(a)" { whole = near($1, 0.2441987, 1e-6) && near($2, 1044.0307, 1e-3) && near($5, -2.8449471, 1e-6) }
$0 == "[values]" { in_block = 1 }
$0 == "*end" { in_block = 0 }
END {
  printf "first start: %s\nafter the failed point: %s\nrows: %d %d\n", first, next_start, half, whole
  exit (first != "" && next_start == first && half && whole) ? 0 : 1
}
