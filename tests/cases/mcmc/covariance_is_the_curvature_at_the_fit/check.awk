# Reads the proposals back from the chain: with steps of 0.001 nearly every proposal is accepted, and the difference
# d between two links that differ is 0.001 L z, z standard normal, L the factor of the proposals' covariance, on the
# scale the chain moves the estimates on (log r0 and log q, the rest as they are). Where that covariance is the
# inverse of the curvature H at the fit, d' H d / 0.001^2 is chi-squared with 14 degrees of freedom, mean 14 and
# standard deviation sqrt(28), so that over about 3000 differences its mean lies within 0.1 of 14 (standard error);
# and each estimate's mean square difference / 0.001^2 is its variance C_ii in H^-1, within 2.6 percent.
#
# H below is that curvature from central differences of the objective (hessian.py: korvel -r from the fitted values
# with an objective assert of value 0, whose failure prints the objective whole) at the fit from start.txt, one of
# random starts within the bounds; C_ii is its inverse's diagonal. From that start the search's own quasi-Newton
# approximation holds some directions at a small part of their curvature: a chain with its inverse gives a mean of
# 8.5 and variances down to 0.04 of C_ii. The margins, 1 for the mean and 20 percent for each variance, are ten and
# eight standard errors wide.
BEGIN {
  n = 14
  split("1185.910336 644.6846 27.34525287 -4.900942293 41.26901178 41.19933036 40.73067013 39.92284995 38.64603442 37.05865669 35.8596592 36.36810175 37.17252324 36.9279743", row)
  for (j = 1; j <= n; ++j) H[1, j] = row[j]
  split("644.6846 382.4509754 6.892171544 -2.015606511 21.21736738 21.0055876 20.7259645 20.40759497 19.98312757 19.47891936 18.84609295 18.1670122 17.40698717 16.57582494", row)
  for (j = 1; j <= n; ++j) H[2, j] = row[j]
  split("27.34525287 6.892171544 15.6304245 -6.534401746 1.374961149 1.515344892 1.673884573 1.838200286 1.931555832 1.573079345 -0.2012384123 -1.933714711 -0.7290622562 0.4219171451", row)
  for (j = 1; j <= n; ++j) H[3, j] = row[j]
  split("-4.900942293 -2.015606511 -6.534401746 6.834958591 -0.1439369923 -0.1403252751 -0.1492535506 -0.1890429917 -0.3349125371 -0.7664893425 -1.14728889 0.1813578559 0.9769798739 0.4523509808", row)
  for (j = 1; j <= n; ++j) H[4, j] = row[j]
  split("41.26901178 21.21736738 1.374961149 -0.1439369923 15.54920419 1.654860086 1.562825031 1.430609543 1.265248356 1.105001939 1.041141574 1.161992157 1.290438655 1.307262802", row)
  for (j = 1; j <= n; ++j) H[5, j] = row[j]
  split("41.19933036 21.0055876 1.515344892 -0.1403252751 1.654860086 8.122740495 1.586996786 1.471379913 1.306861768 1.133673806 1.058123286 1.206176744 1.363140684 1.386285611", row)
  for (j = 1; j <= n; ++j) H[6, j] = row[j]
  split("40.73067013 20.7259645 1.673884573 -0.1492535506 1.562825031 1.586996786 5.399749454 1.479539819 1.329573802 1.156474039 1.076548888 1.244477766 1.435269367 1.469467032", row)
  for (j = 1; j <= n; ++j) H[7, j] = row[j]
  split("39.92284995 20.40759497 1.838200286 -0.1890429917 1.430609543 1.471379913 1.479539819 13.25138256 1.313292036 1.156720601 1.08726326 1.281688626 1.505444285 1.55532007", row)
  for (j = 1; j <= n; ++j) H[8, j] = row[j]
  split("38.64603442 19.98312757 1.931555832 -0.3349125371 1.265248356 1.306861768 1.329573802 1.313292036 16.43958672 1.118331843 1.078423547 1.313128047 1.572893228 1.640505799", row)
  for (j = 1; j <= n; ++j) H[9, j] = row[j]
  split("37.05865669 19.47891936 1.573079345 -0.7664893425 1.105001939 1.133673806 1.156474039 1.156720601 1.118331843 23.39876984 1.05858742 1.343993365 1.638926936 1.72274903", row)
  for (j = 1; j <= n; ++j) H[10, j] = row[j]
  split("35.8596592 18.84609295 -0.2012384123 -1.14728889 1.041141574 1.058123286 1.076548888 1.08726326 1.078423547 1.05858742 6.253972438 1.431945374 1.722129302 1.806328728", row)
  for (j = 1; j <= n; ++j) H[11, j] = row[j]
  split("36.36810175 18.1670122 -1.933714711 0.1813578559 1.161992157 1.206176744 1.244477766 1.281688626 1.313128047 1.343993365 1.431945374 20.95478205 1.845260523 1.896766261", row)
  for (j = 1; j <= n; ++j) H[12, j] = row[j]
  split("37.17252324 17.40698717 -0.7290622562 0.9769798739 1.290438655 1.363140684 1.435269367 1.505444285 1.572893228 1.638926936 1.722129302 1.845260523 6.397142536 1.973462107", row)
  for (j = 1; j <= n; ++j) H[13, j] = row[j]
  split("36.9279743 16.57582494 0.4219171451 0.4523509808 1.307262802 1.386285611 1.469467032 1.55532007 1.640505799 1.72274903 1.806328728 1.896766261 1.973462107 7.511011725", row)
  for (j = 1; j <= n; ++j) H[14, j] = row[j]
  split("0.02020378748 0.0474843232 0.1738209953 0.3125059436 0.07120118192 0.1512755335 0.2560868427 0.08488218068 0.0666060514 0.04538848347 0.2318191666 0.05392313913 0.2215569056 0.1742461868", C)
  step = 0.001
}
/^\[chain\]/ { in_chain = 1; next }
/^\*end/ { in_chain = 0 }
in_chain && /^[0-9]+: / {
  values = $0
  sub(/^[0-9]+: [^:]*: /, "", values)
  gsub(/\(a\)/, "", values)
  count = split(values, x, " ")
  if (count != n) { print "a link of " count " values, not " n; bad = 1; exit 1 }
  x[1] = log(x[1])
  x[2] = log(x[2])
  if (links > 0 && values != previous) {
    for (i = 1; i <= n; ++i) d[i] = (x[i] - last[i]) / step
    q = 0
    for (i = 1; i <= n; ++i)
      for (j = 1; j <= n; ++j) q += d[i] * H[i, j] * d[j]
    sum_q += q
    for (i = 1; i <= n; ++i) square[i] += d[i] * d[i]
    ++differences
  }
  for (i = 1; i <= n; ++i) last[i] = x[i]
  previous = values
  ++links
}
END {
  if (bad) exit 1
  if (differences < 2900) { print "only " differences " links differ from the one before"; exit 1 }
  mean = sum_q / differences
  if (mean < 13 || mean > 15) { print "the mean of d' H d is " mean ", not 14"; exit 1 }
  for (i = 1; i <= n; ++i) {
    ratio = square[i] / differences / C[i]
    if (ratio < 0.8 || ratio > 1.2) { print "estimate " i ": variance " ratio " times its own in H^-1"; exit 1 }
  }
}
