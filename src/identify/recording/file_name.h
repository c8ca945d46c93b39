// What the names SDR programs give their recordings say: the start time,
// the dial or centre frequency, the sample rate, and whether the file holds
// receiver audio or IQ.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::identify {

// The layout of the samples in a file.
enum class SampleFormat {
  Wav,   // through libsndfile: mono is audio, stereo is IQ
  Cu8,   // interleaved unsigned 8-bit I and Q (rtl_sdr)
  Cs8,   // interleaved signed 8-bit
  Cs16,  // interleaved signed 16-bit, little-endian
  Cf32,  // interleaved 32-bit float, little-endian (gqrx, GNU Radio)
};

const char* formatName(SampleFormat format);

// What one name tells; each part empty when the name does not hold it.
struct NameFacts {
  std::optional<SampleFormat> format;  // from the extension
  std::optional<double> start;         // UTC seconds from 1970
  bool startIsLocal = false;           // the name's time has no zone: taken as local time
  std::optional<double> frequencyHz;   // the dial (audio) or the centre (IQ)
  std::optional<double> sampleRate;    // samples a second
  std::optional<bool> iq;              // _IQ, _RF, _fc, baseband: true; _AF, audio: false
};

// Reads the file name (any directory part is ignored). Patterns:
//   SDRSharp_20260926_201500Z_143049000Hz_AF.wav   (and _IQ.wav)
//   HDSDR_20260926_201500Z_143049kHz_AF.wav        (and _RF.wav)
//   gqrx_20260926_201500_143050000_48000_fc.raw    (centre, then rate)
//   audio_143049000Hz_20-15-00_26-09-2026.wav      (and baseband_...)
// and the parts alone anywhere in a name: 143.05MHz, 2400000sps, 2.4Msps.
NameFacts readFileName(std::string_view path);

// Local civil time to UTC seconds, through the system time zone.
double localToUtc(int year, int month, int day, int hour, int minute, double second);

}  // namespace korvel::identify
