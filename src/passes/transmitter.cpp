#include "passes/transmitter.h"

#include <charconv>

#include "fence/sites.h"

namespace korvel::passes {

namespace {

// The interactive program holds the site in single precision; its shortest
// decimal text read back as a double gives the site as it was written down
// (33.54, not 33.540000915...).
double asWritten(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = 0;
  std::from_chars(text, written.ptr, result);
  return result;
}

Transmitter makeFence() {
  Transmitter fence;
  fence.name = "fence";
  // The interactive sites count longitude west; here east is positive.
  fence.site = {asWritten(FENCE_TRANSMITTER.latitude), -asWritten(FENCE_TRANSMITTER.longitude), 0};
  fence.frequencyHz = 216.980e6;
  fence.kind = GeometryKind::Plane;
  fence.plane = {91, -8};
  return fence;
}

}  // namespace

const Transmitter& fenceTransmitter() {
  static const Transmitter fence = makeFence();
  return fence;
}

}  // namespace korvel::passes
