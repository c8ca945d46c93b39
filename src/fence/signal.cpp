#include "fence/signal.h"

#include <cmath>
#include <string>

#include "fence/search.h"
#include "fence/sites.h"
#include "textio/pc.h"
#include "textio/screen.h"
#include "textio/text_rules.h"

namespace korvel {

namespace {

constexpr std::string_view CONTINUE_PROMPT = "Hit ENTER to continue";

}  // namespace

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

void noVisibilityNotice(Pc& pc, int count, const std::string& objectName) {
  const TextSink console = TextSink::of(pc);
  locate(pc.screen, 24, 1);
  endLine(console);
  if (count != END_OF_LIST)
    printLine(console, "Sorry, Your location and " + objectName +
                           " have no mutual visibility to the fan beam.");
  promptLine(pc, CONTINUE_PROMPT);
}

void notComputableNotice(Pc& pc, Single satelliteNumber) {
  const TextSink console = TextSink::of(pc);
  if (sinkColumn(console) != 1) endLine(console);
  printLine(console, "Satellite " + trimLeft(numberText(satelliteNumber)) +
                         " cannot be computed: no valid element set.");
  promptLine(pc, CONTINUE_PROMPT);
}

}  // namespace korvel
