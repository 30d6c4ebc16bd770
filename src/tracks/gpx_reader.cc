#include "tracks/gpx_reader.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <tinyxml2.h>

#include "tracks/decimal.h"
#include "tracks/track_messages.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

using tinyxml2::XMLElement;

// The parser checks each new attribute against all earlier ones of its element, so the work grows
// with the square of their number; real GPX elements carry a handful.
constexpr int kMaxAttributes = 64;
// The parsed document takes about 100 bytes per element, attribute, comment or text, some 20 times
// the size of a small element in the file. Five days of fixes at 1 Hz stay below this.
constexpr int kMaxXmlNodes = 2'000'000;

struct XmlErrorText {
  tinyxml2::XMLError id;
  const char* text;
};

constexpr XmlErrorText kXmlErrorTexts[] = {
    {tinyxml2::XML_ERROR_PARSING_ELEMENT, "bad element"},
    {tinyxml2::XML_ERROR_PARSING_ATTRIBUTE, "bad or repeated attribute"},
    {tinyxml2::XML_ERROR_PARSING_TEXT, "bad text"},
    {tinyxml2::XML_ERROR_PARSING_CDATA, "bad CDATA section"},
    {tinyxml2::XML_ERROR_PARSING_COMMENT, "unterminated comment"},
    {tinyxml2::XML_ERROR_PARSING_DECLARATION, "bad declaration"},
    {tinyxml2::XML_ERROR_PARSING_UNKNOWN, "bad markup"},
    {tinyxml2::XML_ERROR_EMPTY_DOCUMENT, "no root element"},
    {tinyxml2::XML_ERROR_MISMATCHED_ELEMENT, "mismatched end tag"},
    {tinyxml2::XML_ERROR_PARSING, "unexpected content"},
    {tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED, "elements nested too deeply"},
};

const char* XmlErrorText(tinyxml2::XMLError id) {
  for (const auto& entry : kXmlErrorTexts) {
    if (entry.id == id) return entry.text;
  }
  return "parse error";
}

int LineAt(std::string_view content, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset; ++i) line += content[i] == '\n' ? 1 : 0;
  return line;
}

bool IsNameStart(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

// Offset just past `terminator` from `from`, or the end of the content.
std::size_t After(std::string_view content, std::size_t from, std::string_view terminator) {
  std::size_t at = content.find(terminator, from);
  return at == std::string_view::npos ? content.size() : at + terminator.size();
}

// One linear pass over the raw bytes for what the parser would choke on, take too long over or
// need too much memory for. Comments, CDATA sections and processing instructions are stepped over
// as the parser does; within a start tag every '=' outside quotes begins an attribute. Any other
// "<!" is refused: the parser would read a DTD's internal subset as content.
std::optional<std::string> CheckRawXml(std::string_view content, const TrackMessages& messages) {
  if (std::size_t nul = content.find('\0'); nul != std::string_view::npos) {
    return messages.Error(LineAt(content, nul), "malformed XML: NUL byte");
  }
  int nodes = 0;
  std::size_t pos = 0;
  while ((pos = content.find('<', pos)) != std::string_view::npos) {
    std::size_t at = pos;
    std::string_view rest = content.substr(at);
    int found = 1;
    if (rest.substr(0, 4) == "<!--") {
      pos = After(content, at + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      pos = After(content, at + 9, "]]>");
    } else if (rest.substr(0, 2) == "<!") {
      return messages.Error(LineAt(content, at),
                            "<!DOCTYPE> and other declarations are not allowed in GPX; entities "
                            "are never expanded");
    } else if (rest.substr(0, 2) == "<?") {
      pos = After(content, at + 2, "?>");
    } else if (rest.size() > 1 && IsNameStart(rest[1])) {
      char quote = 0;
      for (++pos; pos < content.size(); ++pos) {
        char c = content[pos];
        if (quote != 0) {
          quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>' || c == '<') {
          break;
        } else if (c == '=' && ++found > kMaxAttributes + 1) {
          return messages.Error(
              LineAt(content, at),
              fmt::format("more than {} attributes in one element", kMaxAttributes));
        }
      }
    } else {
      found = 0;  // an end tag, or text the parser will refuse
      ++pos;
    }
    nodes += found;
    if (nodes > kMaxXmlNodes) {
      return messages.Error(LineAt(content, at),
                            fmt::format("more than {} XML elements and attributes; a GPX file "
                                        "this large is not read",
                                        kMaxXmlNodes));
    }
  }
  return std::nullopt;
}

// Element names are matched without a namespace prefix, so "gpx:trkpt" is a trkpt too.
std::string_view LocalName(const XMLElement& element) {
  std::string_view name = element.Name();
  std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view TextOf(const XMLElement& element) {
  const char* text = element.GetText();
  return TrimXmlSpace(text != nullptr ? text : "");
}

const XMLElement* FirstChild(const XMLElement& parent, std::string_view name) {
  for (const XMLElement* child = parent.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (LocalName(*child) == name) return child;
  }
  return nullptr;
}

// Calls `visit` on each child element called `name`.
template <typename Visit>
void ForEachChild(const XMLElement& parent, std::string_view name, Visit visit) {
  for (const XMLElement* child = parent.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (LocalName(*child) == name) visit(*child);
  }
}

std::string NameOf(const XMLElement& parent) {
  const XMLElement* name = FirstChild(parent, "name");
  return name != nullptr ? std::string(TextOf(*name)) : std::string();
}

struct Coordinate {
  const char* attribute;
  double limit;
};

// Reads the lat or lon attribute; on failure says why in `why`.
std::optional<double> ReadCoordinate(const XMLElement& point, Coordinate coordinate,
                                     std::string& why) {
  const char* raw = point.Attribute(coordinate.attribute);
  if (raw == nullptr) {
    why = fmt::format("no {} attribute", coordinate.attribute);
    return std::nullopt;
  }
  std::string_view text = TrimXmlSpace(raw);
  std::optional<double> value = ParseDecimal(text);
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

constexpr PointField kPointFields[] = {
    {"ele", ParseDecimal, 1, &TrackPoint::elevation, "a decimal number"},
    {"time", ParseIsoTime, 1, &TrackPoint::time, "an ISO 8601 time"},
    {"hdop", ParseUnsignedDecimal, 1, &TrackPoint::hdop, "a number of 0 or more"},
    {"vdop", ParseUnsignedDecimal, kUereMeters, &TrackPoint::verticalAccuracy,
     "a number of 0 or more"},
};

// Reads one trkpt or rtept; on failure says why in `why`.
std::optional<TrackPoint> ReadPoint(const XMLElement& element, std::string& why) {
  std::optional<double> latitude = ReadCoordinate(element, {"lat", 90}, why);
  if (!latitude) return std::nullopt;
  std::optional<double> longitude = ReadCoordinate(element, {"lon", 180}, why);
  if (!longitude) return std::nullopt;
  TrackPoint point;
  point.latitude = *latitude;
  point.longitude = *longitude;
  point.line = element.GetLineNum();
  for (const PointField& field : kPointFields) {
    const XMLElement* child = FirstChild(element, field.element);
    if (child == nullptr) continue;
    std::optional<double> value = field.parse(TextOf(*child));
    if (!value) {
      why = fmt::format("{} {} is not {}", field.element, Quoted(TextOf(*child)), field.expected);
      return std::nullopt;
    }
    point.*field.field = *value * field.scale;
  }
  return point;
}

// A replay runs either by the clock or at walking pace, so a track mixing timed and untimed points
// keeps only the timed ones.
void DropUntimed(std::vector<TrackPoint>& points, TrackMessages& messages) {
  bool anyTimed = false;
  for (const TrackPoint& point : points) anyTimed = anyTimed || point.time.has_value();
  if (!anyTimed) return;
  std::size_t kept = 0;
  for (const TrackPoint& point : points) {
    if (point.time) {
      points[kept++] = point;
    } else {
      messages.Skip(point.line, "no time, while other fixes have one", "fix");
    }
  }
  points.resize(kept);
}

}  // namespace

Result<Track> ReadGpx(std::string_view content, TrackMessages& messages) {
  if (std::optional<std::string> refused = CheckRawXml(content, messages)) {
    return Result<Track>::Error(*refused);
  }
  tinyxml2::XMLDocument document;
  document.Parse(content.data(), content.size());
  if (document.Error()) {
    return Result<Track>::Error(
        messages.Error(document.ErrorLineNum(),
                       fmt::format("malformed XML: {}", XmlErrorText(document.ErrorID()))));
  }
  const XMLElement* root = document.RootElement();
  if (root == nullptr) {
    return Result<Track>::Error(messages.Error(0, "malformed XML: no root element"));
  }
  if (LocalName(*root) != "gpx") {
    return Result<Track>::Error(messages.Error(
        root->GetLineNum(),
        fmt::format("neither GPX nor NMEA 0183: XML whose root element is <{}>", root->Name())));
  }

  std::string trackName;
  std::string routeName;
  std::vector<const XMLElement*> trackPoints;
  std::vector<const XMLElement*> routePoints;
  int waypoints = 0;
  ForEachChild(*root, "trk", [&](const XMLElement& trk) {
    if (trackName.empty()) trackName = NameOf(trk);
    ForEachChild(trk, "trkseg", [&](const XMLElement& segment) {
      ForEachChild(segment, "trkpt",
                   [&](const XMLElement& point) { trackPoints.push_back(&point); });
    });
  });
  ForEachChild(*root, "rte", [&](const XMLElement& rte) {
    if (routeName.empty()) routeName = NameOf(rte);
    ForEachChild(rte, "rtept", [&](const XMLElement& point) { routePoints.push_back(&point); });
  });
  ForEachChild(*root, "wpt", [&](const XMLElement&) { ++waypoints; });

  bool useRoute = trackPoints.empty();
  const std::vector<const XMLElement*>& elements = useRoute ? routePoints : trackPoints;
  if (!useRoute && !routePoints.empty()) {
    messages.Warn(0, fmt::format("the route ({} points) is ignored; the track is replayed",
                                 routePoints.size()));
  }
  if (elements.empty()) {
    std::string reason = waypoints > 0 ? fmt::format("{} waypoint{} but no track or route points",
                                                     waypoints, waypoints == 1 ? "" : "s")
                                       : "no track or route points";
    return Result<Track>::Error(messages.NoUsableFix(reason));
  }
  std::vector<TrackPoint> points;
  points.reserve(elements.size());
  for (const XMLElement* element : elements) {
    std::string why;
    if (std::optional<TrackPoint> point = ReadPoint(*element, why)) {
      points.push_back(*point);
    } else {
      messages.Skip(element->GetLineNum(), why, "fix");
    }
  }
  DropUntimed(points, messages);
  if (points.empty()) return Result<Track>::Error(messages.NoUsableFix(""));

  Track result;
  result.name = useRoute ? routeName : trackName;
  if (result.name.empty()) {
    const XMLElement* metadata = FirstChild(*root, "metadata");
    result.name = NameOf(metadata != nullptr ? *metadata : *root);
  }
  result.points = std::move(points);
  return result;
}

}  // namespace sitewalk
