#include "tracks/gpx_reader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/lat_lon.h"
#include "tracks/decimal.h"
#include "tracks/track_messages.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

constexpr int kMaxAttributes = 64;
// Far more than a file within the size limit holds as fixes.
constexpr int kMaxXmlNodes = 2'000'000;
// Elements nested this deep or deeper are refused: no GPX file nests so deep.
constexpr int kMaxDepth = 99;
// Of a text only this much is kept: more is no number, nor a name anyone reads.
constexpr std::size_t kMaxText = 4096;

struct XmlErrorText {
  XML_Error id;
  const char* text;
};

constexpr XmlErrorText kXmlErrorTexts[] = {
    {XML_ERROR_SYNTAX, "bad markup"},
    {XML_ERROR_NO_ELEMENTS, "no root element"},
    {XML_ERROR_INVALID_TOKEN, "bad element, attribute or character"},
    {XML_ERROR_UNCLOSED_TOKEN, "unexpected content"},
    {XML_ERROR_PARTIAL_CHAR, "unexpected content"},
    {XML_ERROR_TAG_MISMATCH, "mismatched end tag"},
    {XML_ERROR_DUPLICATE_ATTRIBUTE, "bad or repeated attribute"},
    {XML_ERROR_UNDEFINED_ENTITY, "undefined entity"},
    {XML_ERROR_BAD_CHAR_REF, "character reference to a character XML does not allow"},
    {XML_ERROR_UNCLOSED_CDATA_SECTION, "bad CDATA section"},
    {XML_ERROR_MISPLACED_XML_PI, "bad declaration"},
    {XML_ERROR_XML_DECL, "bad declaration"},
    {XML_ERROR_UNBOUND_PREFIX, "unexpected content"},
};

const char* XmlErrorText(XML_Error id) {
  for (const auto& entry : kXmlErrorTexts) {
    if (entry.id == id) return entry.text;
  }
  return "parse error";
}

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Element names are matched without a namespace prefix, so "gpx:trkpt" is a trkpt too.
std::string_view LocalName(std::string_view name) {
  std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The text of an element as far as the first child element, comment or processing instruction,
// without its leading white space and at most kMaxText bytes of it. The parser reads the file as
// ISO 8859-1, so that any bytes are text, and hands the text over as UTF-8; the bytes of the file
// are put back, so that a name reads as the file wrote it.
class CapturedText {
 public:
  void Append(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      auto c = static_cast<unsigned char>(utf8[i]);
      if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
        c = static_cast<unsigned char>(((c & 0x03) << 6) | (utf8[++i] & 0x3F));
      }
      Add(static_cast<char>(c));
    }
  }
  // What the text says, or nothing past kMaxText.
  std::string_view Trimmed() const { return TrimXmlSpace(text_); }
  bool empty() const { return text_.empty(); }

 private:
  void Add(char c) {
    if (text_.empty() && IsXmlSpace(c)) return;
    if (text_.size() < kMaxText) {
      text_ += c;
    } else if (!IsXmlSpace(c)) {
      text_.back() = '.';  // an over-long value stays one that no reader accepts
    }
  }
  std::string text_;
};

struct Coordinate {
  const char* attribute;
  double limit;
};

// Reads the lat or lon attribute; on failure says why in `why`.
std::optional<double> ReadCoordinate(const std::optional<std::string>& raw, Coordinate coordinate,
                                     std::string& why) {
  if (!raw) {
    why = fmt::format("no {} attribute", coordinate.attribute);
    return std::nullopt;
  }
  std::string_view text = TrimXmlSpace(*raw);
  std::optional<double> value = ReadTrackDecimal(text);
  if (!value) {
    why = fmt::format("{} {} is not a decimal number", coordinate.attribute, Quoted(text));
  } else if (*value < -coordinate.limit || *value > coordinate.limit) {
    why = fmt::format("{} {} is out of range", coordinate.attribute, Quoted(text));
    value.reset();
  }
  return value;
}

// The optional children of a point that it keeps, each read strictly.
struct PointField {
  const char* element;
  std::optional<double> (*parse)(std::string_view);
  double scale;
  std::optional<double> TrackPoint::*field;
  const char* expected;
};

constexpr std::array<PointField, 4> kPointFields = {{
    {"ele", ReadTrackDecimal, 1, &TrackPoint::elevation, "a decimal number"},
    {"time", ParseIsoTime, 1, &TrackPoint::time, "an ISO 8601 time"},
    {"hdop", ReadTrackUnsignedDecimal, 1, &TrackPoint::hdop, "a number of 0 or more"},
    {"vdop", ReadTrackUnsignedDecimal, kUereMeters, &TrackPoint::verticalAccuracy,
     "a number of 0 or more"},
}};

// A trkpt or rtept while it is read: its coordinates and the first child of each kept field.
struct PointElement {
  int line = 0;
  std::optional<std::string> lat;
  std::optional<std::string> lon;
  std::array<std::optional<CapturedText>, kPointFields.size()> fields;

  std::optional<TrackPoint> Read(std::string& why) const {
    std::optional<double> latitude = ReadCoordinate(lat, {"lat", kLatitudeAxis.limit}, why);
    if (!latitude) return std::nullopt;
    std::optional<double> longitude = ReadCoordinate(lon, {"lon", kLongitudeAxis.limit}, why);
    if (!longitude) return std::nullopt;
    TrackPoint point;
    point.latitude = *latitude;
    point.longitude = *longitude;
    point.line = line;
    for (std::size_t k = 0; k < kPointFields.size(); ++k) {
      if (!fields[k]) continue;
      const PointField& field = kPointFields[k];
      std::string_view text = fields[k]->Trimmed();
      std::optional<double> value = field.parse(text);
      if (!value) {
        why = fmt::format("{} {} is not {}", field.element, Quoted(text), field.expected);
        return std::nullopt;
      }
      point.*field.field = *value * field.scale;
    }
    return point;
  }
};

// The points of the track or of the route, as they come. A replay runs either by the clock or at
// walking pace, so a list mixing timed and untimed points keeps only the timed ones. Its messages
// wait, since whether the list is the one replayed is known only at the end of the file.
class PointList {
 public:
  explicit PointList(std::string_view source) : badFixes_(source), untimedFixes_(source) {}

  void Add(const PointElement& element) {
    ++elements_;
    std::string why;
    std::optional<TrackPoint> point = element.Read(why);
    if (!point) {
      badFixes_.Skip(element.line, why, "fix");
      return;
    }
    if (!point->time) {
      if (anyTimed_) {
        SkipUntimed(*point);
      } else {
        points_.push_back(*point);
      }
      return;
    }
    if (!anyTimed_) {
      anyTimed_ = true;
      for (const TrackPoint& untimed : points_) SkipUntimed(untimed);
      points_.clear();
    }
    points_.push_back(*point);
  }

  std::size_t elements() const { return elements_; }
  // Hands the points over and says, through `messages`, what was left out of them.
  std::deque<TrackPoint> Take(TrackMessages& messages) {
    messages.Append(badFixes_);
    messages.Append(untimedFixes_);
    return std::move(points_);
  }

 private:
  void SkipUntimed(const TrackPoint& point) {
    untimedFixes_.Skip(point.line, "no time, while other fixes have one", "fix");
  }

  std::deque<TrackPoint> points_;
  std::size_t elements_ = 0;
  bool anyTimed_ = false;
  TrackMessages badFixes_;
  TrackMessages untimedFixes_;
};

// What an open element is to the reader.
enum class Kind { kOther, kGpx, kTrk, kTrkseg, kRte, kPoint, kMetadata };

struct OpenElement {
  Kind kind = Kind::kOther;
  int line = 0;
  bool hasName = false;  // a <name> child came already
};

// The name of the first element of each kind that gives one.
struct Names {
  std::optional<CapturedText> track;
  std::optional<CapturedText> route;
  std::optional<CapturedText> metadata;
  std::optional<CapturedText> root;
  bool metadataSeen = false;
};

class GpxReader : public FormatReader {
 public:
  explicit GpxReader(TrackMessages& messages)
      : messages_(messages),
        parser_(XML_ParserCreate("ISO-8859-1"), XML_ParserFree),
        trackPoints_(messages.source()),
        routePoints_(messages.source()) {
    XML_Parser parser = parser_.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetCommentHandler(parser, [](void* self, const XML_Char*) { Self(self).EndCapture(); });
    XML_SetProcessingInstructionHandler(
        parser, [](void* self, const XML_Char*, const XML_Char*) { Self(self).EndCapture(); });
    XML_SetStartCdataSectionHandler(parser, [](void* self) {
      if (Self(self).capture_ && !Self(self).capture_->empty()) Self(self).EndCapture();
    });
    XML_SetEndCdataSectionHandler(parser, [](void* self) { Self(self).EndCapture(); });
    XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  }

  bool Feed(std::string_view piece) override {
    if (error_) return false;
    if (const void* nul = std::memchr(piece.data(), '\0', piece.size())) {
      std::string_view before(piece.data(), static_cast<const char*>(nul) - piece.data());
      Fail(linesFed_ + 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n')),
           "malformed XML: NUL byte");
      return false;
    }
    linesFed_ += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
    if (rootClosed_) return true;
    if (!started_) {
      // White space before the XML declaration is no XML, but was always read as such.
      std::size_t first = 0;
      while (first < piece.size() && IsXmlSpace(piece[first])) {
        skippedLines_ += piece[first] == '\n' ? 1 : 0;
        ++first;
      }
      piece.remove_prefix(first);
      if (piece.empty()) return true;
      started_ = true;
    }
    return Parse(piece, false);
  }

  Result<Track> Finish() override {
    if (!error_ && !rootClosed_) Parse({}, true);
    if (error_) return Result<Track>::Error(*error_);

    bool useRoute = trackPoints_.elements() == 0;
    PointList& chosen = useRoute ? routePoints_ : trackPoints_;
    if (!useRoute && routePoints_.elements() > 0) {
      messages_.Warn(0, fmt::format("the route ({} points) is ignored; the track is replayed",
                                    routePoints_.elements()));
    }
    if (chosen.elements() == 0) {
      std::string reason = waypoints_ > 0
                               ? fmt::format("{} waypoint{} but no track or route points",
                                             waypoints_, waypoints_ == 1 ? "" : "s")
                               : "no track or route points";
      return Result<Track>::Error(messages_.NoUsableFix(reason));
    }
    Track track;
    track.points = chosen.Take(messages_);
    if (track.points.empty()) return Result<Track>::Error(messages_.NoUsableFix(""));
    const std::optional<CapturedText>& name = useRoute ? names_.route : names_.track;
    const std::optional<CapturedText>& fallback =
        names_.metadataSeen ? names_.metadata : names_.root;
    if (name && !name->Trimmed().empty()) {
      track.name = name->Trimmed();
    } else if (fallback) {
      track.name = fallback->Trimmed();
    }
    return track;
  }

 private:
  static GpxReader& Self(void* self) { return *static_cast<GpxReader*>(self); }

  int Line() const {
    return static_cast<int>(XML_GetCurrentLineNumber(parser_.get())) + skippedLines_;
  }

  bool Parse(std::string_view piece, bool last) {
    if (XML_Parse(parser_.get(), piece.data(), static_cast<int>(piece.size()), last ? 1 : 0) ==
            XML_STATUS_OK ||
        error_ || rootClosed_) {
      return !error_;
    }
    XML_Error code = XML_GetErrorCode(parser_.get());
    // An element left open or closed by the wrong tag is reported where it began.
    bool atOpenElement =
        !open_.empty() && (code == XML_ERROR_TAG_MISMATCH || (last && code != XML_ERROR_SYNTAX));
    int line = atOpenElement ? open_.back().line : Line();
    const char* what = atOpenElement && code != XML_ERROR_TAG_MISMATCH ? "unexpected content"
                       : code == XML_ERROR_INVALID_TOKEN && InStartTag()
                           ? "bad or repeated attribute"
                           : XmlErrorText(code);
    Fail(line, fmt::format("malformed XML: {}", what));
    return false;
  }

  // Whether the parser stopped inside a start tag, after its name.
  bool InStartTag() const {
    int offset = 0;
    int size = 0;
    const char* context = XML_GetInputContext(parser_.get(), &offset, &size);
    if (context == nullptr) return false;
    std::string_view before(context, static_cast<std::size_t>(offset));
    std::size_t open = before.find_last_of("<>");
    return open != std::string_view::npos && before[open] == '<' && open + 1 < before.size() &&
           before.find_first_of(" \t\r\n", open) != std::string_view::npos &&
           before[open + 1] != '/' && before[open + 1] != '!' && before[open + 1] != '?';
  }

  void Fail(int line, std::string_view what) {
    if (error_) return;
    error_ = messages_.Error(line, what);
    XML_StopParser(parser_.get(), XML_FALSE);
  }

  static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    Self(self).Fail(Self(self).Line(),
                    "<!DOCTYPE> and other declarations are not allowed in GPX; entities are never "
                    "expanded");
  }

  static void OnText(void* self, const XML_Char* text, int length) {
    GpxReader& reader = Self(self);
    if (reader.capture_ && reader.open_.size() == reader.captureDepth_) {
      reader.capture_->Append({text, static_cast<std::size_t>(length)});
    }
  }

  void EndCapture() { capture_ = nullptr; }

  // A stopped parser may still finish the element it is in.
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    if (!Self(self).error_ && !Self(self).rootClosed_) Self(self).Start(name, attributes);
  }
  static void OnEnd(void* self, const XML_Char*) {
    if (!Self(self).error_ && !Self(self).rootClosed_) Self(self).End();
  }

  void Start(std::string_view name, const XML_Char** attributes) {
    EndCapture();
    int line = Line();
    int count = 0;
    while (attributes[2 * count] != nullptr) ++count;
    nodes_ += 1 + count;
    if (count > kMaxAttributes) {
      return Fail(line, fmt::format("more than {} attributes in one element", kMaxAttributes));
    }
    if (nodes_ > kMaxXmlNodes) {
      return Fail(line, fmt::format("more than {} XML elements and attributes; a GPX file this "
                                    "large is not read",
                                    kMaxXmlNodes));
    }
    if (static_cast<int>(open_.size()) + 1 >= kMaxDepth) {
      return Fail(line, "malformed XML: elements nested too deeply");
    }
    std::string_view local = LocalName(name);
    Kind parent = open_.empty() ? Kind::kOther : open_.back().kind;
    OpenElement element{Kind::kOther, line, false};
    if (open_.empty()) {
      if (local != "gpx") {
        return Fail(line,
                    fmt::format("neither GPX nor NMEA 0183: XML whose root element is <{}>", name));
      }
      element.kind = Kind::kGpx;
    } else if (parent == Kind::kGpx) {
      element.kind = local == "trk"                                ? Kind::kTrk
                     : local == "rte"                              ? Kind::kRte
                     : local == "metadata" && !names_.metadataSeen ? Kind::kMetadata
                                                                   : Kind::kOther;
      names_.metadataSeen = names_.metadataSeen || local == "metadata";
      waypoints_ += local == "wpt" ? 1 : 0;
    } else if ((parent == Kind::kTrk && local == "trkseg")) {
      element.kind = Kind::kTrkseg;
    } else if ((parent == Kind::kTrkseg && local == "trkpt") ||
               (parent == Kind::kRte && local == "rtept")) {
      element.kind = Kind::kPoint;
      StartPoint(line, attributes);
    } else if (parent == Kind::kPoint) {
      CaptureField(local);
    }
    if (local == "name" && !open_.empty() && !open_.back().hasName) {
      open_.back().hasName = true;
      CaptureName(parent);
    }
    open_.push_back(element);
  }

  void StartPoint(int line, const XML_Char** attributes) {
    point_ = PointElement{};
    point_.line = line;
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      std::string_view key = attribute[0];
      if (key == "lat" && !point_.lat) point_.lat = attribute[1];
      if (key == "lon" && !point_.lon) point_.lon = attribute[1];
    }
  }

  void CaptureField(std::string_view local) {
    for (std::size_t k = 0; k < kPointFields.size(); ++k) {
      if (local != kPointFields[k].element || point_.fields[k]) continue;
      point_.fields[k].emplace();
      StartCapture(*point_.fields[k]);
    }
  }

  void CaptureName(Kind parent) {
    std::optional<CapturedText>* into = parent == Kind::kTrk        ? &names_.track
                                        : parent == Kind::kRte      ? &names_.route
                                        : parent == Kind::kMetadata ? &names_.metadata
                                        : parent == Kind::kGpx      ? &names_.root
                                                                    : nullptr;
    // Of the tracks (or routes) the first that has a name gives it.
    if (into == nullptr || (*into && !(*into)->Trimmed().empty())) return;
    into->emplace();
    StartCapture(**into);
  }

  void StartCapture(CapturedText& text) {
    capture_ = &text;
    captureDepth_ = open_.size() + 1;
  }

  void End() {
    EndCapture();
    OpenElement element = open_.back();
    open_.pop_back();
    if (element.kind == Kind::kPoint) {
      (open_.back().kind == Kind::kTrkseg ? trackPoints_ : routePoints_).Add(point_);
    }
    // Whatever follows the root element was never looked at.
    if (open_.empty()) {
      rootClosed_ = true;
      XML_StopParser(parser_.get(), XML_FALSE);
    }
  }

  TrackMessages& messages_;
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser_;
  std::optional<std::string> error_;
  bool started_ = false;
  bool rootClosed_ = false;
  int skippedLines_ = 0;
  int linesFed_ = 0;
  int nodes_ = 0;
  int waypoints_ = 0;
  std::vector<OpenElement> open_;
  CapturedText* capture_ = nullptr;
  std::size_t captureDepth_ = 0;
  PointElement point_;
  PointList trackPoints_;
  PointList routePoints_;
  Names names_;
};

}  // namespace

std::unique_ptr<FormatReader> MakeGpxReader(TrackMessages& messages) {
  return std::make_unique<GpxReader>(messages);
}

}  // namespace sitewalk
