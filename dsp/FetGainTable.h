#pragma once
// The FET gain law g(x) = 1 - tanh(2 x^2) = 2 / (e^(4 x^2) + 1) as a table
// of polynomials, for the feedback loop whose every frame waits for it: no
// range reduction and no division on the loop's chain.
//
// In units of u = kStepsPerUnit x, node j (u = j) holds the Taylor
// coefficients of g in r = u - j, degree 7: g = sum c[j][k] r^k. The
// nearest node has |r| <= 1/2; the loop may use the node one step away
// (|r| <= 1). Out to |r| = 1 the remainder stays below 1e-17 (the nearest
// singularities of g are 0.63 away in x, a step is 1/256) and the result
// within about 1e-16 of g (the coefficients are rounded to double from long
// double series arithmetic). The table ends at x = kEnd, where g is
// 2.8e-11: beyond it the gain is taken as g(kEnd).
class FetGainTable
{
public:
  static constexpr int kStepsPerUnit = 256;
  static constexpr int kCoefficients = 8;
  static constexpr double kEnd = 2.5;
  static constexpr int kNodes = static_cast<int>(kEnd * kStepsPerUnit) + 1;

  // kNodes x kCoefficients, node after node, lowest power first. Built once
  // per process on the first call (the FET model calls it when constructed).
  static const double* Coefficients();

  // g(min(x, kEnd)) for x >= 0, evaluated as the loop does (without fused
  // multiply-add).
  static double Gain(double x);
};
