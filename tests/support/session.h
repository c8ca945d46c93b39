// A whole program run headless: scripted keys, a fixed clock and a fresh
// temporary working directory.
#pragma once

#include <string>

#include "driver/program.h"
#include "support/headless_pc.h"
#include "support/iss_record.h"
#include "textio/run_time_error.h"

namespace korvel::testing {

class Session : public HeadlessPc {
 public:
  Session() : HeadlessPc("korvel-session") {}

  // Runs the program until it quits or the script runs out.
  // Returns "quit", "end of input" or the run-time error line.
  std::string run() {
    try {
      runProgram(pc, program);
      return "quit";
    } catch (const EndOfInput&) {
      return "end of input";
    } catch (const RunTimeError& e) {
      return runTimeErrorLine(e);
    }
  }
  // Every row that left the screen and every row still on it, in order.
  std::string transcript() const {
    std::string text;
    for (const std::string& line : rows()) text += line + "\n";
    return text;
  }

  Program program;
};

}  // namespace korvel::testing
