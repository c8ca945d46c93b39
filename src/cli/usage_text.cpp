/*
 * Builds the texts that the program prints about itself: the general help, the help of two
 * commands and the version line. Each function returns a finished string with its closing line
 * break and leaves the printing to the caller; they share no state and may be called in any order.
 * Two of the texts are fixed, while the general help and the version line join in values from the
 * build or from the disk. The option names, limits and defaults are written out by hand, so a
 * change to a parser does not show up here by itself.
 */
#include "cli/usage_text.h"

#include "cli/build_info.h"
#include "cli/sample_directory.h"

namespace korvel::cli {

// The text comes in two parts because its last line is known only at run time: sampleDirectory
// looks beside the running program and otherwise gives the directory set at build time. A copy
// installed under another prefix therefore names its own samples. The literal ends with two
// blanks, which indent the path under "Sample files", and the line break is added after it. Each
// call searches the disk again, as nothing is kept between calls. A line meant to follow the path
// has to be joined on after sampleDirectory().
std::string korvelUsage() {
  // The text begins directly after the opening parenthesis, because a line break there would be
  // printed as an empty first line. That is why the first line looks shifted against those below
  // it: they are indented by seven blanks, the width of "Usage: ", so that the commands stand
  // under each other once printed. Nothing wraps the text later, so lines have to be kept short by
  // hand, and tabs would spoil the columns. The commands are told here in brief; the details
  // belong to the help of each one.
  return std::string(R"(Usage: korvel                        the interactive program
       korvel passes --site LAT,LON [OPTIONS]
                                    the fence crossings of a window of time
       korvel flag EVENTS.csv --site LAT,LON [OPTIONS]
                                    the echoes among a meteor log's events
       korvel identify RECORDING... --site LAT,LON [OPTIONS]
                                    every echo on a recording named
       korvel --help | -h           this text
       korvel --version             the program's version

KORVEL predicts when satellites and other space objects cross the beams of
the space-surveillance radar fence, a transmitter at 33.54 N 98.76 W that
radiates 216.980 MHz on the azimuths 91 and 271 degrees, and what a listener
at your own site then hears: the time of the echo, where to look, an
estimate of its strength and its Doppler shift.

Without arguments KORVEL runs in the terminal as an 80x25 text screen with a
graphics plot: it asks for your site, then for the output of each run
(Screen, File, Next or Plot).

Commands:
  passes       every visible crossing of a window for whole element files, to
               a tenth of a second, with the Doppler shift and the frequency
               to tune to, as a table, CSV or JSON ('korvel passes --help');
               with --transmitter graves the windows of the GRAVES radar
  flag         a meteor detector's event log written back with the satellite
               or Moon echo each event may be ('korvel flag --help')
  identify     reads a receiver's recording (WAV audio or IQ, raw IQ) and
               says which trace is which: the carrier and the receiver's
               error, each predicted window heard or missed, meteors and
               unknown traces ('korvel identify --help')

Files, in the current directory:
  KORVEL.ORB   the element sets (read; replaced when you save after an import)
  VISUAL.TXT   a two-line element file to refresh them from, or any name you
               type at the prompt (read); 'korvel passes' reads VISUAL.TXT
               first when it is there
  KORVEL.OUT   the report of a File run (written)
  KORVEL.PNG   the screen of the last Plot run (written)

Environment:
  NO_COLOR     set and not empty: no colours on the terminal
  DISPLAY      an X display: the plot also shows in a window
  LANG, LC_ALL, LC_CTYPE
               the locale: with a character set other than UTF-8 the
               terminal gets plain ASCII for line and block characters
  TZ           the time zone of the PC's clock: the interactive program's
               clock and the local times of 'korvel passes'

Manual: man korvel
Sample files, to copy into a directory of your own:
  )") + sampleDirectory() +
         "\n";
}

// Several facts here are decided in the option parser and must agree with it: the 366 days of
// --days, the shortest --track step of 0.1 s, the table on a terminal and CSV otherwise, and --sat
// MOON standing alone for the Moon without element sets. The default step follows
// defaultTrackStep: 1 s without beam steps, else a tenth of the dwell rounded to 0.1 s, so 0.8 s
// gives 0.1 s and the 3.2 s of the station example gives 0.3 s. An option added to PASSES_OPTIONS
// needs its entry here as well.
std::string passesUsage() {
  // Numbers to check the formulas with: at 2000 km from both ends, 1 m^2 gives 10 log10(1 / (2^2 *
  // 2^2)), about -12 dB, as ranges count in units of 1000 km. The sub-sector at t = 2 s is
  // floor(2.5) mod 6 = 2, and at t = 5 s floor(6.25) mod 6 = 0, since a round takes 6 * 0.8 = 4.8
  // s. A Doppler shift of -1500 Hz tunes the fence to 216978500 Hz. The quotes and brackets of the
  // station example need no escapes in a raw string.
  return R"(Usage: korvel passes --site LAT,LON[,HEIGHT] [OPTIONS]

Lists, for every element set read, the moments within a window of time when
a transmitter's carrier can reach you off the object. For the fence (the
default) that is every crossing of its beams that you can see: the moment to
a tenth of a second, where the object stands seen from the fence and from
you, the signal estimate, and the Doppler shift of the 216.980 MHz carrier
with the frequency to tune to. For a transmitter that lights a sector of the
sky, such as graves, it is every window in which the object is in the sector
and above your elevation cut: its start, peak (the strongest signal
estimate) and end, and the Doppler shift at each.

A fence crossing is the moment an object passes through the vertical plane
through the transmitter (33.54 N 98.76 W) that holds the azimuths 91 and 271
degrees, with its elevation from the transmitter above -8 degrees. You see it
when its elevation from your site is above --min-elevation.

Options:
  --site LAT,LON[,HEIGHT]  your site in degrees, north and east positive, or
                           with hemisphere letters (39N,76.5W); the height
                           above the WGS-84 ellipsoid in metres (default 0);
                           or a Maidenhead locator of 4, 6, 8 or 10
                           characters, the centre of its square (JN18du,120)
  --elements FILE          an element file: two-line sets (with or without
                           name lines) or OMM as CSV, JSON, XML or KVN
                           (repeatable); default VISUAL.TXT here, in any
                           case, else the sets of KORVEL.ORB
  --sat ID                 a catalogue number (115544 or its Alpha-5 form
                           B5544), an international designator (1998-067A)
                           or a name ignoring case and blanks, whole or the
                           start of a word (ISS, zarya); repeatable; default
                           every set read
  --from TIME              now (default), or an ISO 8601 time:
                           2008-09-20T12:00:00Z, 2008-09-20T08:00:00-04:00,
                           or a local time without an offset (TZ)
  --days N                 the length of the window, above 0 and up to 366
                           days (default 2)
  --format FORMAT          table (default on a terminal), csv (default
                           otherwise) or json
  --model MODEL            sgp4 (default for two-line sets) or korvel, the
                           program's own model (always for KORVEL.ORB sets,
                           which carry no drag term)
  --threads N              threads to search with (default every core)
  --min-elevation DEG      your elevation cut in degrees (default 0)
  --transmitter NAME       fence (default), graves, or one of your own from
                           the station file
  --list-transmitters      the known transmitters with their geometry
  --track [STEP]           instead of one row per window, the Doppler track
                           of every window every STEP seconds (default 1,
                           at least 0.1); a fence crossing gives its moment
  --plot FILE.png          also draw the run as a picture to hold beside a
                           waterfall: Doppler offset across, the newest time
                           at the top; past 12 hours FILE-1.png, FILE-2.png,
                           ...; - writes it to standard output instead of
                           the rows
  --time-down              the picture's time runs downwards instead
  --utc                    times in UTC in the table, the track and the
                           picture (default the local time zone)
  --wide                   on a terminal, every column of the table (by
                           default it fits the width, COLUMNS or the
                           terminal's, with the date on a line of its own)
  --moon                   also the Moon (catalogue MOON); --sat MOON alone
                           for the Moon without element sets
  --dial HZ                the receiver's dial: each row gains the tone of
                           the echo in the loudspeaker
  --mode usb|lsb           the receiver's sideband (default usb)
  --passband LO-HI         the receiver's audio filter in Hz (default
                           300-2700): 'audible' says whether the tone is in it
  --satcat FILE            a satellite catalogue CSV with NORAD_CAT_ID and
                           RCS (m^2): the signal becomes the bistatic radar
                           equation, 10 log10(RCS / (R_tx^2 R_rx^2)) against
                           1 m^2 at 1000 km from both; 0.1 m^2 where the
                           catalogue gives no size
  --min-signal DB          leave out rows whose signal is below DB
  --sort time|signal       the rows by time (default) or strongest first
  --earth-orientation FILE
                           the Earth's rotation (UT1-UTC) from an IERS file:
                           finals2000A.all or finals.all (Bulletin A, with a
                           year of predictions) or the EOP C04 series;
                           default the built-in table, to 2023-09-16
  --no-station             ignore the station file
  --save-station           write the site and the other options given into
                           the station file, and do nothing else
  -h, --help               this text

Of several sets of one object the one whose epoch lies nearest the middle of
the window is used. A set that cannot be read or must not be run (an
ephemeris type of 4, another theory than SGP4) is named with its file and
line on standard error and skipped; a file without a usable set, or a --sat
that names none, is an error. An object that decays ends its search there,
with a note on standard error.

Columns of the fence (the CSV header and the JSON keys):
  utc, local       the moment in UTC and in local time, to 0.1 s
  catalog, name    the object, as in the element file
  beam             91 or 271
  fence_az, fence_el, fence_range_km
                   the object seen from the transmitter (degrees, km)
  obs_az, obs_el, obs_range_km
                   the object seen from your site
  signal_db        the signal estimate in dB below the best possible return
  doppler_hz       the Doppler shift at your site, Hz
  rx_freq_hz       the frequency to tune to: 216980000 + doppler_hz
  model            sgp4 or korvel

Columns of a sector transmitter's windows:
  start_utc, peak_utc, end_utc
                   the window, and its moment of the strongest signal
  catalog, name, transmitter
  peak_tx_az, peak_tx_el, peak_tx_range_km, peak_obs_az, peak_obs_el,
  peak_obs_range_km, peak_signal_db
                   the object at the peak, from the transmitter and from you
  doppler_start_hz, doppler_peak_hz, doppler_end_hz
                   the Doppler shift at the start, the peak and the end
  rx_freq_peak_hz  the transmitter's frequency + doppler_peak_hz
  model            sgp4 or korvel
  lit_s            with beam steps: the seconds the beam lights it
  audio_start_hz, audio_peak_hz, audio_end_hz
                   with --dial: the tone at the start, the peak and the end
  audible          with --dial: 1 when the peak's tone is in the passband
  delay_s          for the Moon: the echo's delay (R_tx + R_rx) / c
Columns of --track: utc, catalog, name, transmitter, doppler_hz, rx_freq_hz,
  signal_db, obs_az, obs_el, lit (with beam steps: 1 when the beam lights
  it), audio_hz, audible, delay_s. With --dial a fence crossing also gains
  audio_hz and audible. A value that does not apply is empty (null in JSON).

Without --satcat the signal estimate is that of the interactive program:
the same equation for an object of 0.022 m^2; the Moon is always counted
with its own cross-section (6.16e11 m^2).

graves steps its beam through 4 sectors of 45 degrees from azimuth 90, each
in 6 sub-sectors of 7.5 degrees lit 0.8 s in turn, sub-sector
floor(t / 0.8) mod 6 of Unix time t (the observations of 2021). Without a
STEP, --track then steps a tenth of the dwell (on a tenth of a second); the
picture draws the moments left dark faint.

The station file, $XDG_CONFIG_HOME/korvel/station.toml (or
~/.config/korvel/station.toml), keeps what you would type each time; the
command line overrides it:
  default_transmitter = "graves"
  elements = ["~/tle/visual.txt"]
  min_elevation = 5
  model = "sgp4"
  utc = true                 (--utc)
  time_down = false          (--time-down)
  earth_orientation = "~/iers/finals2000A.all"
  [observer]
  name = "Brussels"
  latitude = 50.8            or locator = "JO20ft"
  longitude = 4.4
  height = 30
  [[transmitter]]            your own: kind "sector" with azimuth_from,
  name = "mine"              azimuth_to (clockwise), elevation_from and
  latitude = 47.3            elevation_to; or kind "plane" with
  longitude = 5.5            azimuths = [A, A+180] and min_elevation
  frequency_hz = 143050000
  kind = "sector"
  azimuth_from = 90
  azimuth_to = 270
  elevation_from = 15
  elevation_to = 40
  [receiver]
  dial_hz = 143049000
  mode = "usb"               or "lsb"
  passband_low_hz = 300
  passband_high_hz = 2700
  carrier_audio_hz = 1012    the tone at which you hear the carrier itself
  [[beam_steps]]             change a transmitter's beam steps
  transmitter = "graves"
  sectors = [[90, 135], [135, 180], [180, 225], [225, 270]]
  sub_sectors = 6
  dwell_s = 3.2
  phase_s = 0                a Unix time at which sub-sector 0 begins
                             (or stepping = false: all lit at once)

Exit status: 0 when the run completed (also without a crossing), 1 when a
file cannot be read or written, the station file is wrong (one line names
the file, the line and the key) or a --sat value names no set, 2 for a usage
error.
)";
}

// Only the options special to this command are explained; the shared ones are named in one list
// that points to the help of `korvel passes`, so their meaning is kept in one place. A shared
// option that is renamed must be changed in that list too. Both tolerances count to either side:
// with 1 s an event at 12:00:05 matches an object lit at some moment from 12:00:04 to 12:00:06,
// and with 100 Hz a logged shift of 420 Hz fits a predicted 350 Hz, while 460 Hz does not.
std::string flagUsage() {
  // The rule for frequencies depends on the column's name first and on the size of the value
  // second. With --dial 143049000 and --mode usb, a value of 143050350 is above 1 MHz and is read
  // as a radio frequency, while 1350 is a tone and stands for the same 143050350 Hz; against a
  // carrier of 143050000 Hz both mean a shift of 350 Hz. Without a dial, 1350 would be read as the
  // shift itself. The column names listed here are what a user goes by to prepare a log.
  return R"(Usage: korvel flag EVENTS.csv --site LAT,LON[,HEIGHT] [OPTIONS]

Reads a meteor detector's event log, a CSV file with a header line, and
writes it to standard output with three columns added to every event:
korvel_source (the catalogue number of the object, or MOON), korvel_name
and korvel_doppler_hz, when a satellite or the Moon was lit by the
transmitter within --time-tolerance of the event and, where the log gives a
frequency, its predicted Doppler shift lies within --freq-tolerance of it;
empty when nothing was lit. The other lines are written as they were, so a
meteor count can leave out the echoes of satellites and of the Moon.

The time column is found by its name (utc, time_utc, datetime, timestamp,
time; date and time in two columns are joined): ISO 8601 times (a blank may
stand for the T; without an offset, in the local time zone) or Unix
seconds. A frequency column (doppler_hz or doppler: offsets from the
carrier; frequency_hz, freq_hz, frequency, freq, peak_freq, audio_hz:
radio frequencies from 1 MHz up, else tones through --dial and --mode, or
offsets without a dial) is used where there is one.

Options:
  --time-column NAME       the column of the times
  --freq-column NAME       the column of the frequencies ('doppler' in its
                           name: offsets from the carrier)
  --time-tolerance S       seconds either side of a lit echo (default 1)
  --freq-tolerance HZ      the largest difference of Doppler (default 100)
  --site, --elements, --sat, --model, --threads, --min-elevation,
  --transmitter, --moon, --dial, --mode, --passband, --no-station
                           as for 'korvel passes'
  -h, --help               this text

Exit status: 0 when the log was written back, 1 when a file cannot be read
or written (one line names the file and the line), 2 for a usage error.
)";
}

// Gives one line: the program's name, a blank, the build's version and a line break. Starting from
// a std::string makes each + join text whatever kind of string the version constant is, since two
// plain character arrays cannot be added. Scripts may read this line, so more words on it could
// upset them.
std::string versionText() { return std::string("korvel ") + build::VERSION + "\n"; }

}  // namespace korvel::cli
