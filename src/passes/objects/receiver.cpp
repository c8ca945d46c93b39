/*
 * Turns a Doppler shift into a loudspeaker tone and back, along a straight line whose offset is
 * the carrier's own tone and whose slope is 1 in USB and -1 in LSB.
 */
#include "passes/objects/receiver.h"

namespace korvel::passes {

namespace {

// The tone of the carrier itself.
double carrierTone(const Receiver& r, double carrierHz) {
  if (r.carrierAudioHz) return *r.carrierAudioHz;
  return r.mode == Sideband::Usb ? carrierHz - *r.dialHz : *r.dialHz - carrierHz;
}

double sense(const Receiver& r) { return r.mode == Sideband::Usb ? 1 : -1; }

}  // namespace

bool hasAudio(const Receiver& r) { return r.dialHz.has_value(); }

std::optional<double> audioHz(const Receiver& r, double carrierHz, double dopplerHz) {
  if (!hasAudio(r)) return std::nullopt;
  return carrierTone(r, carrierHz) + sense(r) * dopplerHz;
}

std::optional<double> dopplerOfAudio(const Receiver& r, double carrierHz, double audio) {
  if (!hasAudio(r)) return std::nullopt;
  // The sense is 1 or -1, so multiplying by it also undoes it.
  return sense(r) * (audio - carrierTone(r, carrierHz));
}

bool audible(const Receiver& r, double audio) {
  return audio >= r.passbandLowHz && audio <= r.passbandHighHz;
}

}  // namespace korvel::passes
