// The pass report: the screen table and the records of KORVEL.OUT.
#pragma once

#include <string>

#include "fence/crossing.h"
#include "fence/output_mode.h"
#include "textio/clock.h"
#include "textio/files.h"
#include "textio/numbers.h"

namespace korvel {

struct Pc;

void writeReportHeader(Pc& pc, OutputMode mode, OutputFile* report);
void writeReportRow(Pc& pc, OutputMode mode, OutputFile* report, const Crossing& crossing);
// "dd hh:mm" of a time offset in days, local time of the clock.
std::string dayTimeText(Clock& clock, Single t);
std::string padSpaces(Single value, Single width);
std::string padZeros(Single value, Single width);

}  // namespace korvel
