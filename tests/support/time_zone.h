// Sets the process's time zone for one test and puts the old one back.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace korvel::testing {

class TimeZone {
 public:
  // A POSIX zone text, such as "EST5EDT,M3.2.0,M11.1.0" (needs no zone files).
  explicit TimeZone(const char* zone) {
    if (const char* old = getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The US eastern zone with its daylight-saving rules since 2007.
inline constexpr const char* US_EASTERN = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace korvel::testing
