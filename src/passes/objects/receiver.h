// The listener's receiver: where its dial stands, which sideband it
// demodulates and its audio filter, and so the tone in the loudspeaker of
// an echo at a given radio frequency.
#pragma once

#include <optional>

namespace korvel::passes {

enum class Sideband { Usb, Lsb };

struct Receiver {
  std::optional<double> dialHz;  // none: the audio is not known
  Sideband mode = Sideband::Usb;
  double passbandLowHz = 300, passbandHighHz = 2700;
  // The tone at which the transmitter's own carrier is heard, as measured;
  // it stands for the dial's offset from the carrier, which a dial's
  // reading rarely gives to the hertz.
  std::optional<double> carrierAudioHz;
};

// Whether the receiver maps frequencies to tones (a dial is known).
bool hasAudio(const Receiver& receiver);

// The tone (Hz) of an echo shifted by `dopplerHz` from a carrier at
// `carrierHz`: in USB the radio frequency less the dial, in LSB the dial
// less the radio frequency; with a measured carrier tone, that tone moved
// by the shift in the sideband's sense. Empty without a dial.
std::optional<double> audioHz(const Receiver& receiver, double carrierHz, double dopplerHz);
// The Doppler shift of an echo heard at a tone: the inverse of audioHz.
std::optional<double> dopplerOfAudio(const Receiver& receiver, double carrierHz, double audio);
// Whether a tone lies inside the passband, both edges included.
bool audible(const Receiver& receiver, double audio);

}  // namespace korvel::passes
