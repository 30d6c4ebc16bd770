/*
 * Turns a log of NMEA sentences into track points. Each line from the splitter has its frame and
 * checksum checked by SentenceBody(), and ReadSentence() then picks a reader by sentence type. The
 * readers share one NmeaState: RMC and GGA sentences build a fix that AddFix() merges into the
 * latest one or starts anew, while GSA only adds accuracy values. A fix goes on to FixDating,
 * which gives it an absolute time, only when a fix of another moment follows. The last fix has no
 * follower, so Finish() hands it on itself, after the last piece.
 */
#include "tracks/nmea_reader.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/lat_lon.h"
#include "tracks/decimal.h"
#include "tracks/line_splitter.h"
#include "tracks/track_messages.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

constexpr int kLinesToRecognise = 16;
// The standard allows 82 characters; some receivers write a little more.
constexpr std::size_t kMaxSentenceLength = 256;
constexpr double kSecondsPerDay = 86400;
constexpr double kHalfDay = kSecondsPerDay / 2;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsUpperAlnum(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z');
}

// The value of a hex digit in either case, or -1 for any other character.
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view TrimLine(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r";
  std::size_t first = line.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kSpace) - first + 1);
}

// Walks the content line by line, without copying.
class LineCursor {
 public:
  explicit LineCursor(std::string_view content) : rest_(content) {}
  // Gives the next trimmed line, or false after the last. Content that ends in '\n' has one more,
  // empty line, and empty content has one line.
  bool Next(std::string_view& line) {
    if (done_) return false;
    std::size_t end = rest_.find('\n');
    line = TrimLine(rest_.substr(0, end));
    ++number_;
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(end + 1);
    }
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
  bool done_ = false;
};

// Wants "$", five capitals or digits and a comma, as in "$GPRMC,". The size check comes first
// because line[6] is read right after it.
bool StartsLikeSentence(std::string_view line) {
  constexpr std::size_t kAddressLength = 5;
  if (line.size() < kAddressLength + 2 || line[0] != '$' || line[kAddressLength + 1] != ',') {
    return false;
  }
  for (std::size_t i = 1; i <= kAddressLength; ++i) {
    if (!IsUpperAlnum(line[i])) return false;
  }
  return true;
}

// The result has at least one field, even for an empty body, so callers may read fields[0]. Empty
// fields keep their place: "a,,b" gives "a", "" and "b".
std::vector<std::string_view> SplitFields(std::string_view body) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = body.find(',', start);
    // Without a further comma the count is npos - start, which substr() cuts down to the rest of
    // the body.
    fields.push_back(body.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// A fix read from one sentence, or merged from the sentences of one moment.
struct NmeaFix {
  TrackPoint point;
  double timeOfDay = 0;              // seconds since midnight UTC
  std::optional<std::int64_t> days;  // the date, from an RMC, as days since 1970-01-01
};

// Gives each fix its date as the fixes come: its own RMC's, else the latest earlier fix's (the
// first RMC's for fixes before it), moved to the next or the previous day when the time of day
// jumps by more than 12 h. Only the fixes before the first RMC wait for it.
class FixDating {
 public:
  explicit FixDating(std::deque<TrackPoint>& points) : points_(points) {}

  void Add(NmeaFix fix) {
    if (!reference_) {
      if (!fix.days) {
        waiting_.push_back(fix);
        return;
      }
      // The waiting fixes are dated from this first dated one and go out before it, so the points
      // keep the order of the log. With a first RMC at 00:10 on day 100, an earlier fix at 23:50
      // lands on day 99.
      reference_ = fix;
      for (NmeaFix& early : waiting_) {
        early.days = DayFrom(*reference_, early.timeOfDay);
        Emit(early);
      }
      waiting_ = {};
    }
    if (!fix.days) fix.days = DayFrom(*reference_, fix.timeOfDay);
    // The reference moves along with each fix, so a log that runs over several midnights gains a
    // day at each of them, even if only its first fix has a date.
    reference_ = fix;
    Emit(fix);
  }

  // Fixes that no RMC dated: times of day from 1970-01-01, the first one's day being day 0.
  void Finish(TrackMessages& messages) {
    // Fixes still wait here only if none had a date, since the first dated one empties the list.
    if (waiting_.empty()) return;
    messages.Warn(0,
                  "no RMC sentence gives the date; times are taken as times of day from "
                  "1970-01-01");
    std::vector<NmeaFix> undated = std::move(waiting_);
    // The list must be empty before Add() runs again, because Add() emits whatever it still finds
    // there as soon as it has a reference.
    waiting_ = {};
    // A date on the first fix makes Add() take it as the reference, and the others are then dated
    // from it as usual.
    undated.front().days = 0;
    for (const NmeaFix& fix : undated) Add(fix);
  }

 private:
  // The reference must have its date. After 86390 s on day 5, a time of 10 s is more than 43200 s
  // earlier and so falls on day 6. A difference of exactly 12 h stays on the same day.
  static std::int64_t DayFrom(const NmeaFix& reference, double timeOfDay) {
    std::int64_t days = *reference.days;
    if (timeOfDay < reference.timeOfDay - kHalfDay) ++days;
    if (timeOfDay > reference.timeOfDay + kHalfDay) --days;
    return days;
  }
  // Needs `days` to be set. Day 1 at 10 s becomes 86410, in seconds since 1970-01-01.
  void Emit(NmeaFix& fix) {
    fix.point.time = static_cast<double>(*fix.days) * kSecondsPerDay + fix.timeOfDay;
    points_.push_back(fix.point);
  }

  std::deque<TrackPoint>& points_;
  std::optional<NmeaFix> reference_;  // the latest dated fix
  std::vector<NmeaFix> waiting_;      // fixes before the first dated one
};

// What the sentence readers share while reading one log.
struct NmeaState {
  NmeaState(TrackMessages& messagesOfFile, std::deque<TrackPoint>& points)
      : messages(messagesOfFile), dating(points) {}

  TrackMessages& messages;
  int line = 0;
  FixDating dating;
  std::optional<NmeaFix> latest;  // the fix of the latest moment, which later sentences complete
  // Counts moments, not sentences: a sentence merged into the latest fix does not add to it.
  int fixCount = 0;
  std::optional<double> pendingHdop;  // from a GSA before any fix
  // From the same GSA, already multiplied by kUereMeters.
  std::optional<double> pendingVerticalAccuracy;
  // RMC and GGA sentences that report no fix; with the count below, it explains a log without a
  // usable fix.
  int voidFixes = 0;
  int positionSentences = 0;

  void Skip(std::string_view why) { messages.Skip(line, why, "fix"); }
};

// "hhmmss" with optional fraction.
std::optional<double> ParseTimeOfDay(std::string_view text) {
  if (text.size() < 6 || (text.size() > 6 && text[6] != '.')) return std::nullopt;
  for (std::size_t i = 0; i < 6; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
  }
  int hours = (text[0] - '0') * 10 + (text[1] - '0');
  int minutes = (text[2] - '0') * 10 + (text[3] - '0');
  // Seconds and fraction are read as one number, "19.50" out of "123519.50". Values from 60 up to
  // 61 pass, which leaves room for a leap second: "235960" gives 86400.
  std::optional<double> seconds = ReadTrackUnsignedDecimal(text.substr(4));
  if (!seconds || hours > 23 || minutes > 59 || *seconds >= 61) return std::nullopt;
  return hours * 3600.0 + minutes * 60.0 + *seconds;
}

// "ddmmyy" as days since 1970-01-01; two-digit years from 80 are 19xx, the GPS era having begun
// in 1980.
std::optional<std::int64_t> ParseDate(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    digits[i] = text[i] - '0';
  }
  int year = digits[4] * 10 + digits[5];
  // The digits are day, month, year, but the call takes the year first: "230394" is passed as
  // 1994, 3, 23.
  return DaysFromDate(year + (year >= 80 ? 1900 : 2000), digits[2] * 10 + digits[3],
                      digits[0] * 10 + digits[1]);
}

struct Axis {
  const char* name;
  char positive;
  char negative;
  double limit;
};

constexpr Axis kLatitude = {"latitude", 'N', 'S', kLatitudeAxis.limit};
constexpr Axis kLongitude = {"longitude", 'E', 'W', kLongitudeAxis.limit};

// "dddmm.mmmm" and its hemisphere letter as signed degrees; on failure says why in `why`.
std::optional<double> ParseCoordinate(std::string_view value, std::string_view hemisphere,
                                      const Axis& axis, std::string& why) {
  std::size_t point = value.find('.');
  // The last two digits before the point are whole minutes and those before them are degrees, so
  // "4807.038" splits into 48 and 7.038. At least three digits are needed, or no degree digit
  // would be left.
  std::size_t wholeDigits = point == std::string_view::npos ? value.size() : point;
  std::optional<double> degrees;
  std::optional<double> minutes;
  if (wholeDigits >= 3) {
    degrees = ReadTrackUnsignedDecimal(value.substr(0, wholeDigits - 2));
    minutes = ReadTrackUnsignedDecimal(value.substr(wholeDigits - 2));
  }
  // The value is judged before the hemisphere, so an empty coordinate is reported as absent
  // whatever its letter is.
  if (value.empty()) {
    why = fmt::format("no {}", axis.name);
  } else if (!degrees || !minutes) {
    // Minutes count towards the limit too: degrees equal to it pass only with zero minutes.
    why = fmt::format("{} {} is not degrees and minutes", axis.name, Quoted(value));
  } else if (*minutes >= 60 || *degrees + *minutes / 60 > axis.limit) {
    why = fmt::format("{} {} is out of range", axis.name, Quoted(value));
  } else if (hemisphere.size() != 1 ||
             (hemisphere[0] != axis.positive && hemisphere[0] != axis.negative)) {
    why = fmt::format("{} hemisphere {} is neither {} nor {}", axis.name, Quoted(hemisphere),
                      axis.positive, axis.negative);
  } else {
    // 48 degrees and 7.038 minutes make 48.1173, negative for S or W.
    double magnitude = *degrees + *minutes / 60;
    return hemisphere[0] == axis.negative ? -magnitude : magnitude;
  }
  return std::nullopt;
}

// Reads time, latitude and longitude from the given fields into `fix`.
bool ReadPosition(const std::vector<std::string_view>& fields, std::size_t latitudeField,
                  NmeaState& state, NmeaFix& fix) {
  // RMC and GGA both carry the time in field 1. The caller must have checked with HasFields() that
  // this field and the four from `latitudeField` on exist.
  std::optional<double> timeOfDay = ParseTimeOfDay(fields[1]);
  if (!timeOfDay) {
    state.Skip(fmt::format("time {} is not hhmmss.ss", Quoted(fields[1])));
    return false;
  }
  std::string why;
  std::optional<double> latitude =
      ParseCoordinate(fields[latitudeField], fields[latitudeField + 1], kLatitude, why);
  // Longitude is tried only after a good latitude, so `why` holds the first reason and one check
  // covers both.
  std::optional<double> longitude =
      latitude
          ? ParseCoordinate(fields[latitudeField + 2], fields[latitudeField + 3], kLongitude, why)
          : std::nullopt;
  if (!longitude) {
    state.Skip(why);
    return false;
  }
  // The fix is written only once everything has been read, so a failure leaves it untouched.
  fix.timeOfDay = *timeOfDay;
  fix.point.latitude = *latitude;
  fix.point.longitude = *longitude;
  fix.point.line = state.line;
  return true;
}

struct NumberField {
  const char* name;
  std::optional<double> (*parse)(std::string_view);
  const char* expected;
};

constexpr NumberField kHdopField = {"HDOP", ReadTrackUnsignedDecimal, "a number of 0 or more"};
constexpr NumberField kVdopField = {"VDOP", ReadTrackUnsignedDecimal, "a number of 0 or more"};
constexpr NumberField kAltitudeField = {"altitude", ReadTrackDecimal, "a decimal number"};

// An empty field is an absent value; anything else must parse, or `what` is skipped.
bool ReadOptional(std::string_view text, const NumberField& field, const char* what,
                  NmeaState& state, std::optional<double>& into) {
  // An absent value is a success that leaves `into` as it was; a value that does not parse clears
  // it.
  if (text.empty()) return true;
  into = field.parse(text);
  if (!into) {
    state.messages.Skip(
        state.line, fmt::format("{} {} is not {}", field.name, Quoted(text), field.expected), what);
  }
  return into.has_value();
}

// The value that came first stays; a later one only fills a gap.
template <typename T>
void FillMissing(std::optional<T>& into, const std::optional<T>& from) {
  if (!into) into = from;
}

// Times must be exactly equal; "123519" and "123519.00" both give 45319. A GGA has no date, so it
// matches an RMC by time of day alone.
bool SameMoment(const NmeaFix& a, const NmeaFix& b) {
  return a.timeOfDay == b.timeOfDay && (!a.days || !b.days || *a.days == *b.days);
}

// A fix of the same moment as the latest one completes it; any other starts a new point.
void AddFix(NmeaState& state, const NmeaFix& fix) {
  if (state.latest && SameMoment(*state.latest, fix)) {
    // The position of the first sentence stays. An RMC followed by a GGA of the same time gives
    // one point with the RMC's position and date and the GGA's elevation and HDOP.
    NmeaFix& latest = *state.latest;
    FillMissing(latest.days, fix.days);
    FillMissing(latest.point.elevation, fix.point.elevation);
    FillMissing(latest.point.hdop, fix.point.hdop);
    return;
  }
  // Only now is the previous moment known to be over. Handing it on earlier would lose what a
  // later GGA or GSA adds, since dating copies the point out.
  if (state.latest) state.dating.Add(*state.latest);
  state.latest = fix;
  // What a GSA said before any fix goes to the first one only; from then on ReadGsa() writes to
  // the latest fix directly.
  if (++state.fixCount == 1) {
    FillMissing(state.latest->point.hdop, state.pendingHdop);
    FillMissing(state.latest->point.verticalAccuracy, state.pendingVerticalAccuracy);
  }
}

// `count` includes the address in fields[0], which the message leaves out of both numbers. Readers
// must call this before they index any field.
bool HasFields(const std::vector<std::string_view>& fields, std::size_t count, NmeaState& state) {
  if (fields.size() >= count) return true;
  state.messages.Skip(state.line,
                      fmt::format("{} with {} fields, at least {} expected", fields[0],
                                  fields.size() - 1, count - 1),
                      "sentence");
  return false;
}

// $--RMC,time,status,lat,N,lon,E,speed,course,date,variation,E[,mode[,navstatus]]
void ReadRmc(const std::vector<std::string_view>& fields, NmeaState& state) {
  constexpr std::size_t kStatus = 2, kLatitudeField = 3, kDate = 9, kMode = 12;
  if (!HasFields(fields, kDate + 1, state)) return;
  // Counted before the status is looked at, so that Finish() can say how many of all position
  // sentences were void.
  ++state.positionSentences;
  // The mode field is optional, and a sentence that ends before it is judged by its status alone.
  bool modeVoid = fields.size() > kMode && fields[kMode] == "N";
  if (fields[kStatus] == "V" || modeVoid) {
    ++state.voidFixes;
    return;
  }
  if (fields[kStatus] != "A") {
    state.Skip(fmt::format("status {} is neither A nor V", Quoted(fields[kStatus])));
    return;
  }
  NmeaFix fix;
  if (!ReadPosition(fields, kLatitudeField, state, fix)) return;
  fix.days = ParseDate(fields[kDate]);
  // Other fixes may take their date from this one, so an RMC without a valid date is dropped
  // whole, even if its position is good.
  if (!fix.days) {
    state.Skip(fmt::format("date {} is not a valid ddmmyy date", Quoted(fields[kDate])));
    return;
  }
  AddFix(state, fix);
}

// $--GGA,time,lat,N,lon,E,quality,satellites,hdop,altitude,M,separation,M,age,station
void ReadGga(const std::vector<std::string_view>& fields, NmeaState& state) {
  constexpr std::size_t kLatitudeField = 2, kQuality = 6, kHdop = 8, kAltitude = 9;
  if (!HasFields(fields, kAltitude + 1, state)) return;
  ++state.positionSentences;
  // Quality 0 means the receiver has no fix; that is counted but not reported as a skipped line.
  if (fields[kQuality] == "0") {
    ++state.voidFixes;
    return;
  }
  if (fields[kQuality].size() != 1 || !IsDigit(fields[kQuality][0])) {
    state.Skip(fmt::format("fix quality {} is not a digit", Quoted(fields[kQuality])));
    return;
  }
  NmeaFix fix;
  if (!ReadPosition(fields, kLatitudeField, state, fix)) return;
  // Empty HDOP or altitude fields are fine, but a malformed one drops the whole fix. The second is
  // not read once the first has failed, so a sentence causes one message at most.
  if (!ReadOptional(fields[kHdop], kHdopField, "fix", state, fix.point.hdop) ||
      !ReadOptional(fields[kAltitude], kAltitudeField, "fix", state, fix.point.elevation)) {
    return;
  }
  AddFix(state, fix);
}

// $--GSA,selection,fix type,12 satellites,PDOP,HDOP,VDOP[,system]
void ReadGsa(const std::vector<std::string_view>& fields, NmeaState& state) {
  // The 12 satellites take fields 3 to 14 and PDOP field 15, which puts HDOP at 16.
  constexpr std::size_t kFixType = 2, kHdop = 16, kVdop = 17;
  // Fix type 1 means no fix, so the sentence has no accuracy worth keeping.
  if (!HasFields(fields, kVdop + 1, state) || fields[kFixType] == "1") return;
  // Both are read into locals first, so that a malformed VDOP does not leave the HDOP half
  // applied.
  std::optional<double> hdop;
  std::optional<double> vdop;
  if (!ReadOptional(fields[kHdop], kHdopField, "sentence", state, hdop) ||
      !ReadOptional(fields[kVdop], kVdopField, "sentence", state, vdop)) {
    return;
  }
  std::optional<double> verticalAccuracy;
  if (vdop) verticalAccuracy = *vdop * kUereMeters;
  if (!state.latest) {
    // Each GSA before the first fix replaces both pending values, also with absent ones.
    state.pendingHdop = hdop;
    state.pendingVerticalAccuracy = verticalAccuracy;
    return;
  }
  TrackPoint& latest = state.latest->point;
  // An HDOP the fix already has, from its GGA for instance, stays. Vertical accuracy comes only
  // from GSA sentences, and of several for one fix the last that has a VDOP counts.
  FillMissing(latest.hdop, hdop);
  if (verticalAccuracy) latest.verticalAccuracy = verticalAccuracy;
}

struct SentenceReader {
  std::string_view type;
  void (*read)(const std::vector<std::string_view>&, NmeaState&);
};

constexpr SentenceReader kSentenceReaders[] = {
    {"RMC", ReadRmc},
    {"GGA", ReadGga},
    {"GSA", ReadGsa},
};

// Checks the frame of one line: "$" body "*" two hex digits, printable ASCII. Returns the body, or
// nothing after saying why.
// `length` counts the whole line, of which `line` may be only the start.
std::optional<std::string_view> SentenceBody(std::string_view line, std::size_t length,
                                             NmeaState& state) {
  auto skip = [&](std::string_view why, std::string_view what) {
    state.messages.Skip(state.line, why, what);
    return std::nullopt;
  };
  // The limit is below LineSplitter::kKept, so any line that gets past this check is held whole
  // and its checksum can be computed.
  if (length > kMaxSentenceLength) {
    return skip(fmt::format("{} characters, too long for a sentence", length), "line");
  }
  // Needs a line that is not empty; Line() drops empty ones before this.
  if (line[0] != '$') return skip("not an NMEA sentence", "line");
  for (char c : line) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, they fail the second.
    if (c < 0x20 || c >= 0x7f) return skip("character outside printable ASCII", "sentence");
  }
  std::size_t star = line.rfind('*');
  if (star == std::string_view::npos) return skip("no checksum", "sentence");
  // The "*" cannot be at position 0, where the "$" is, so star - 1 does not wrap.
  std::string_view body = line.substr(1, star - 1);
  std::string_view given = line.substr(star + 1);
  // The checksum is the XOR of all characters between "$" and "*": for "AB" it is 0x41 ^ 0x42 =
  // 0x03, so "$AB*03" passes.
  unsigned computed = 0;
  for (char c : body) computed ^= static_cast<unsigned char>(c);
  if (given.size() != 2 || HexValue(given[0]) < 0 || HexValue(given[1]) < 0) {
    return skip(fmt::format("checksum {} is not two hex digits", Quoted(given)), "sentence");
  }
  auto expected = static_cast<unsigned>(HexValue(given[0]) * 16 + HexValue(given[1]));
  if (expected != computed) {
    return skip(fmt::format("checksum {} does not match the sentence's {:02X}", given, computed),
                "sentence");
  }
  return body;
}

// Types without a reader are passed over in silence, though they have already counted as valid
// sentences.
void ReadSentence(std::string_view body, NmeaState& state) {
  std::vector<std::string_view> fields = SplitFields(body);
  std::string_view address = fields[0];
  // Proprietary sentences ("$P...") carry no talker; everything else is talker + type.
  if (address.size() != 5 || address[0] == 'P') return;
  for (const SentenceReader& reader : kSentenceReaders) {
    // The talker is ignored, so "GPRMC" and "GNRMC" go to the same reader.
    if (address.substr(2) == reader.type) reader.read(fields, state);
  }
}

}  // namespace

// One matching line among the first 16, empty ones included, is enough. The checksum is not looked
// at, so a damaged log is still recognised and its lines are reported by the reader.
bool LooksLikeNmea(std::string_view content) {
  LineCursor lines(content);
  std::string_view line;
  while (lines.number() < kLinesToRecognise && lines.Next(line)) {
    if (StartsLikeSentence(line)) return true;
  }
  return false;
}

namespace {

class NmeaReader : public FormatReader {
 public:
  explicit NmeaReader(TrackMessages& messages) : messages_(messages), state_(messages, points_) {}

  bool Feed(std::string_view piece) override {
    lines_.Feed(piece, [this](std::string_view line, std::size_t length) { Line(line, length); });
    // Nothing is refused midway: bad lines are only skipped, and whether the log is usable is
    // settled in Finish().
    return true;
  }

  Result<Track> Finish() override {
    // The last line may lack its '\n' and is still held by the splitter, so it has to be read
    // before anything is judged.
    lines_.Finish([this](std::string_view line, std::size_t length) { Line(line, length); });
    if (validSentences_ == 0) {
      return Result<Track>::Error(messages_.Error(
          0, fmt::format("malformed NMEA: no valid sentence; {}", messages_.SkipSummary())));
    }
    if (!state_.latest) {
      std::string reason = state_.positionSentences == 0 ? std::string("no RMC or GGA sentence")
                           : state_.voidFixes > 0
                               ? fmt::format("{} of {} RMC and GGA sentences report no fix",
                                             state_.voidFixes, state_.positionSentences)
                               : std::string();
      return Result<Track>::Error(messages_.NoUsableFix(reason));
    }
    // The last fix goes in before dating is finished. If it is the only dated one, it dates all
    // those waiting, and no fix is left without a date.
    state_.dating.Add(*state_.latest);
    state_.dating.Finish(messages_);
    Track track;
    track.points = std::move(points_);
    return track;
  }

 private:
  void Line(std::string_view line, std::size_t length) {
    // Empty lines count too, so that messages and points carry the line numbers of the file.
    ++lineNumber_;
    if (line.empty()) return;
    state_.line = lineNumber_;
    if (std::optional<std::string_view> body = SentenceBody(line, length, state_)) {
      ++validSentences_;
      ReadSentence(*body, state_);
    }
  }

  TrackMessages& messages_;
  // Filled through the reference that state_ passes to its FixDating, so the two must live and
  // stay together.
  std::deque<TrackPoint> points_;
  NmeaState state_;
  LineSplitter lines_;
  int lineNumber_ = 0;
  int validSentences_ = 0;
};

}  // namespace

// The reader keeps a reference to `messages`, which must outlive it.
std::unique_ptr<FormatReader> MakeNmeaReader(TrackMessages& messages) {
  return std::make_unique<NmeaReader>(messages);
}

}  // namespace sitewalk
