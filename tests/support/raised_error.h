// The run-time error a call raised: its text, or the whole error.
#pragma once

#include <functional>
#include <string>

#include "textio/run_time_error.h"

namespace korvel::testing {

// The text of the error a call raised; "no error" when it raised none.
inline std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.text;
  }
  return "no error";
}

// The error a call raised, whole; an empty text when it raised none.
inline RunTimeError failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RunTimeError& e) {
    return e;
  }
  return {};
}

}  // namespace korvel::testing
