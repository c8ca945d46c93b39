/*
 * Small helpers for the option parser that read one value or work out a default; they keep no
 * state, and a malformed passband comes back empty for the caller to report.
 */
#include "cli/receiver_values.h"

#include <algorithm>
#include <cmath>

#include "text/decimal_text.h"

namespace korvel::cli {

bool isMoonName(std::string_view v) {
  // Setting bit 32 turns an ASCII capital into its small letter ('M' 77 becomes 'm' 109), without
  // regard to the locale.
  return v.size() == 4 && (v[0] | 32) == 'm' && (v[1] | 32) == 'o' && (v[2] | 32) == 'o' &&
         (v[3] | 32) == 'n';
}

std::optional<std::pair<double, double>> passbandOf(std::string_view text) {
  // The search starts at the second character, so a leading minus is not taken for the separator:
  // -300-2700 splits into -300 and 2700 and is then refused as negative.
  const std::size_t dash = text.find('-', 1);
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<double> low = passes::decimalNumber(text.substr(0, dash));
  const std::optional<double> high = passes::decimalNumber(text.substr(dash + 1));
  if (!low || !high || *low < 0 || !(*high > *low) || *high > 1e6) return std::nullopt;
  return std::pair{*low, *high};
}

double defaultTrackStep(const passes::Transmitter& t) {
  if (!t.steps) return 1;
  // round(dwell) / 10 is a tenth of the dwell to the nearest 0.1 s: 3.2 gives 0.3, while 0.4 gives
  // 0 and is raised to 0.1.
  return std::max(MIN_TRACK_STEP, std::round(t.steps->dwell) / 10);
}

}  // namespace korvel::cli
