// The Hessian of a tape, taken in blocks of directions, is the Hessian of the function in every entry, also where
// the independents are more than one block holds and the last block is a part one, and its sweeps keep their Taylor
// values in the tape's buffer however large the tape; a tape released or destroyed takes the library's files with it,
// and so does one that outgrew its buffers when it is recorded again.
#include "Minimisers/Children/ADOLC/TapeBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LargeTape.h"
#include "Utilities/LibraryFiles.h"
#include "Utilities/Types.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

TEST(TapeBuffersTest, TheHessianInBlocksIsTheHessianOfTheFunctionInEveryEntry) {
  // f = sum over i of (i + 1) x_i^3 + sum over i < j of (10 i + j + 1) x_i x_j, so that H_ii = 6 (i + 1) x_i and
  // H_ij = H_ji = 10 i + j + 1: every entry differs from every other. Five independents take three blocks, of two
  // directions, two and one; ten take four, of three, three, three and one. The x_i are quarters, so that every
  // entry is exact.
  for (const int n : {5, 10}) {
    SCOPED_TRACE(std::to_string(n) + " independents");
    std::vector<double> point(n);
    for (int i = 0; i < n; ++i) point[i] = 0.25 * (i + 1);
    TapeBuffers tape(4, n);
    tape.Start();
    {
      std::vector<adouble> x(n);
      adouble f = 0.0;
      for (int i = 0; i < n; ++i) x[i] <<= point[i];
      for (int i = 0; i < n; ++i) {
        f += (i + 1.0) * x[i] * x[i] * x[i];
        for (int j = i + 1; j < n; ++j) f += (10.0 * i + j + 1.0) * x[i] * x[j];
      }
      double value = 0.0;
      f >>= value;
    }
    tape.Finish();
    std::vector<std::vector<double>> hessian;
    EXPECT_GE(tape.Hessian(point, hessian), 0);
    tape.Release();
    ASSERT_EQ(static_cast<std::size_t>(n), hessian.size());
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(static_cast<std::size_t>(n), hessian[i].size());
      for (int j = 0; j < n; ++j) {
        const double expected = i == j ? 6.0 * (i + 1) * point[i] : 10.0 * std::min(i, j) + std::max(i, j) + 1.0;
        EXPECT_EQ(expected, hessian[i][j]) << "entry " << i << ", " << j;
      }
    }
  }
}

TEST(TapeBuffersTest, TheHessianOfALargeTapeKeepsItsSweepsInTheTapesBuffer) {
  // a, b and c add up K copies of x0, x1 and x2, each addition one operation that keeps one Taylor value: a tape of
  // some 3 million, whose Taylor buffer, sized from the first recording, holds the second-order sweeps of two
  // directions at once but not of three (each direction keeps the tape's Taylor values once more, besides its own).
  // f = ab + bc + ca = K^2 (x0 x1 + x1 x2 + x2 x0): K^2 off the diagonal, 0 on it. x0, x1 and x2 are halves, so that
  // every sum is exact.
  constexpr int kTerms = 1000000;
  constexpr double kSquare = double(kTerms) * kTerms;
  const std::vector<double> point = {0.5, 1.5, 2.5};
  TapeBuffers tape(8, 3);
  // The first recording learns the tape's sizes; the second is recorded with buffers of those sizes.
  for (int recording = 0; recording < 2; ++recording) {
    tape.Start();
    adouble x0, x1, x2, a = 0.0, b = 0.0, c = 0.0;
    x0 <<= point[0];
    x1 <<= point[1];
    x2 <<= point[2];
    for (int k = 0; k < kTerms; ++k) {
      a += x0;
      b += x1;
      c += x2;
    }
    adouble f = a * b + b * c + c * a;
    double value = 0.0;
    f >>= value;
    tape.Finish();
  }
  EXPECT_GE(tape.last_tape().taylors, std::size_t(3000000));
  const int files = utilities::LibraryFiles::created();
  std::vector<std::vector<double>> hessian;
  EXPECT_GE(tape.Hessian(point, hessian), 0);
  tape.Release();
  EXPECT_EQ(files, utilities::LibraryFiles::created());
  EXPECT_EQ(
      (std::vector<std::vector<double>>{{0.0, kSquare, kSquare}, {kSquare, 0.0, kSquare}, {kSquare, kSquare, 0.0}}),
      hessian);
}

TEST(TapeBuffersTest, ATapeReleasedOrDestroyedTakesTheLibrarysFilesOfItsTagWithIt) {
  // The file of a tape's Taylor values, as the library writes it where they outgrow their buffer and leaves it
  // behind when it removes the tape.
  constexpr short kTag = 10;
  const std::string taylors = "./ADOLC-Taylors_" + std::to_string(kTag) + ".tap";
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released ? "released" : "destroyed");
    {
      // A tape of the tag that left its file of Taylor values behind when it was removed.
      testsupport::RecordLargeTape(kTag, {2.0, 3.0});
      removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
      TapeBuffers tape(kTag);
      tape.Start();
      adouble x;
      x <<= 2.0;
      adouble f = x * x;
      double value = 0.0;
      f >>= value;
      tape.Finish();
      ASSERT_TRUE(utilities::LibraryFiles::Holds(taylors));
      if (released) tape.Release();
    }
    EXPECT_FALSE(utilities::LibraryFiles::Holds(taylors));
  }
}

TEST(TapeBuffersTest, ATapeThatOutgrewItsBuffersLeavesItsFilesBeforeItIsRecordedAgain) {
  // a and b add up K copies of x0 and of x1: some 2.2 million operations, more than the first tape's buffer of them
  // holds. x0 and x1 are halves, so that every sum is exact: f = a b = K^2 x0 x1.
  constexpr short kTag = 11;
  constexpr int kTerms = 1100000;
  const std::string operations = "./ADOLC-Operations_" + std::to_string(kTag) + ".tap";
  const auto record = [](TapeBuffers& tape) {
    tape.Start();
    adouble x0, x1, a = 0.0, b = 0.0;
    x0 <<= 0.5;
    x1 <<= 1.5;
    for (int k = 0; k < kTerms; ++k) {
      a += x0;
      b += x1;
    }
    adouble f = a * b;
    double value = 0.0;
    f >>= value;
    tape.Finish();
    return value;
  };
  TapeBuffers tape(kTag);
  const double first = record(tape);
  ASSERT_TRUE(tape.last_tape().written_to_file);
  ASSERT_TRUE(utilities::LibraryFiles::Holds(operations));
  // The tape recorded again is sized from the first, which takes what it wrote to its files with it.
  const double again = record(tape);
  EXPECT_FALSE(tape.last_tape().written_to_file);
  EXPECT_FALSE(utilities::LibraryFiles::Holds(operations));
  tape.Release();
  EXPECT_EQ(double(kTerms) * kTerms * 0.75, first);
  EXPECT_EQ(first, again);
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
