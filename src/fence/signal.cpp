#include "fence/signal.h"

#include <cmath>

namespace korvel {

Single decibelsOfRatio(Single ratio) {
  // log10 as ln(ratio) / ln(10), then floor of 100 times it: tenths of a dB.
  const Double tenths = std::floor(100.0 * (std::log(static_cast<Double>(ratio)) / std::log(10.0)));
  return static_cast<Single>(tenths / 10.0);
}

Single signalDb(Single rangeA, Single rangeB) {
  const Double a = rangeA;
  const Double b = rangeB;
  const Single ratio =
      static_cast<Single>(static_cast<Double>(SIGNAL_CONSTANT) / (a * a * (b * b)));
  return decibelsOfRatio(ratio);
}

}  // namespace korvel
