/*
 * Holds the help of `korvel identify` as one raw string and hands it back to be printed; it reads
 * no options, files or settings itself. The option names, defaults and column names in it are
 * plain text that the compiler does not compare with the code that reads the options or writes the
 * rows, so a change there has to be repeated here by hand.
 */
#include "cli/usage_text.h"

namespace korvel::cli {

std::string identifyUsage() {
  // The string is given out as it stands: blanks and line breaks below are the layout on the
  // terminal, and quotes need no backslash. Only a closing parenthesis directly before a double
  // quote would end it early. In the examples 143049kHz and 143049000Hz give the same dial, and a
  // name whose time ends in Z is in UTC, while one without it is taken as local time.
  return R"(Usage: korvel identify RECORDING... --site LAT,LON[,HEIGHT] [OPTIONS]

Reads a listener's recording of a transmitter's band and names what is on
it: the transmitter's direct signal and the receiver's frequency error, each
window predicted over the recording's span heard or missed (measured along
its predicted Doppler curve against the noise beside it, with a small time
and frequency slip allowed and reported), then the traces no prediction
explains: meteors (under 2 s), unknown traces, steady lines (carrier).
Several files of one recording run are read as one recording.

Recordings:
  WAV (16/24/32-bit PCM or float): mono is receiver audio (--mode usb or
  lsb), stereo is IQ (I left, Q right); raw IQ: .cu8 (rtl_sdr), .cs8, .cs16,
  .cf32, .raw, .cfile, .c64 (32-bit float). The start time, the dial or
  centre frequency and the sample rate come from the names SDR programs
  give their files, e.g.
    SDRSharp_20260926_201500Z_143049000Hz_AF.wav   (and _IQ.wav)
    HDSDR_20260926_201500Z_143049kHz_AF.wav        (and _RF.wav)
    gqrx_20260926_201500_143050000_48000_fc.raw
    audio_143049000Hz_20-15-00_26-09-2026.wav      (and baseband_...)
  or from a WAV's 'auxi' metadata chunk; a time without a zone is local.

Options:
  --site LAT,LON[,HEIGHT]  your site, as for 'korvel passes'
  --transmitter NAME  the transmitter (default graves)
  --elements FILE     an element file (repeatable; default as 'korvel passes')
  --start TIME        the recording's start, ISO 8601
  --dial HZ           the dial (audio) or centre (IQ) frequency
  --mode usb|lsb|iq   how the receiver made the samples (for audio the
                      station file's mode, else usb)
  --sample-rate HZ    the sample rate of a raw IQ file
  --format table|csv|json
                      the output (table on a terminal, else csv)
  --plot FILE.png     the recording's spectrogram with the predicted curves
  --threads N         threads (default: the cores)
  --min-elevation DEG your horizon
  --no-station        ignore the station file

Columns: start_utc, end_utc, kind (object, missed, meteor, unknown,
carrier), catalog, name, snr_db, doppler_start_hz, doppler_end_hz (of the
radio frequency), time_offset_s, freq_offset_hz (for the carrier: where it
shows minus its frequency). A summary goes to standard error.

Exit status: 0 when the recording was read, 1 when a file cannot be read
or written (one line names it, nothing is written), 2 for a usage error.
)";
}

}  // namespace korvel::cli
