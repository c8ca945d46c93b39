// The end rates of a regula falsi on the zero of a rate, scaled the
// Illinois way: when the same end is replaced twice running, the other
// end's rate is halved, so that neither end sticks.
#pragma once

namespace korvel::passes {

struct IllinoisRates {
  double lo = 0, hi = 0;
  int kept = 0;  // the end the last step replaced: -1 the low, 1 the high

  // Where the straight line through the two rates meets zero.
  double guess(double loT, double hiT) const { return loT - lo * (hiT - loT) / (hi - lo); }
  void replaceLow(double rate) {
    lo = rate;
    if (kept == -1) hi /= 2;
    kept = -1;
  }
  void replaceHigh(double rate) {
    hi = rate;
    if (kept == 1) lo /= 2;
    kept = 1;
  }
};

}  // namespace korvel::passes
