// The rows of `korvel identify`: every item heard, missed or found on the
// recording, as CSV, JSON or a table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel::identify {

struct IdentifyRow {
  double start = 0, end = 0;  // UTC seconds
  std::string kind;           // object, missed, meteor, unknown, carrier
  std::string catalog, name;
  std::optional<double> snrDb;
  std::optional<double> dopplerStartHz, dopplerEndHz;
  std::optional<double> timeOffset, freqOffsetHz;
};

enum class ReportFormat { Table, Csv, Json };

// The rows in the order given (callers sort them by time).
std::string reportText(const std::vector<IdentifyRow>& rows, ReportFormat format,
                       const std::string& title);

}  // namespace korvel::identify
