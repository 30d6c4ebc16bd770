/*
 * Reads the named waypoints of a GPX file as a stream with expat. The file goes to the parser in
 * blocks, and the parser's callbacks reach one Reader through the user data pointer. The Reader
 * fills a single open waypoint and moves it to the list when its element ends. The first error, in
 * the content or the XML, ends the reading and becomes the result, so a partial list is not
 * returned.
 */
#include "sites/gpx_waypoints.h"
#include "platform/lat_lon.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

#include <expat.h>
#include <fmt/format.h>

namespace sitewalk {
namespace {

// Drops a namespace prefix, so "gpx:wpt" gives "wpt". The parser is created without namespace
// handling and passes names on as written.
std::string_view LocalName(const char* qualified) {
  const std::string_view name(qualified);
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A plain decimal ("-44.5"; no exponent, no comma) within [-limit, limit].
std::optional<double> Degrees(std::string_view text, double limit) {
  while (!text.empty() && std::strchr(" \t\r\n", text.front())) text.remove_prefix(1);
  while (!text.empty() && std::strchr(" \t\r\n", text.back())) text.remove_suffix(1);
  // Checked before strtod, which by itself would also accept "1e5", "inf", "nan" and hexadecimal.
  if (text.empty() || text.find_first_not_of("+-.0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be used up: for "4.5.6" strtod stops after "4.5", and for a lone "-" it
  // does not move, so both are refused.
  if (end != copy.c_str() + copy.size() || !(value >= -limit && value <= limit)) {
    return std::nullopt;
  }
  return value;
}

struct Reader {
  XML_Parser parser = nullptr;
  std::vector<Waypoint> waypoints;
  std::optional<Waypoint> open;  // the <wpt> being read
  bool inName = false;
  std::string error;

  void Start(const char* element, const char** attributes) {
    const std::string_view name = LocalName(element);
    if (name == "wpt") {
      Waypoint waypoint;
      bool hasLat = false, hasLon = false;
      // expat passes the attributes as name, value, name, value and a closing null, hence the step
      // of 2.
      for (const char** a = attributes; *a != nullptr; a += 2) {
        const std::string_view key(a[0]);
        if (key != "lat" && key != "lon") continue;
        const std::optional<double> value =
            Degrees(a[1], (key == "lat" ? kLatitudeAxis : kLongitudeAxis).limit);
        if (!value)
          return Stop(fmt::format("wpt {} '{}' is no number of degrees in range", key, a[1]));
        (key == "lat" ? waypoint.lat : waypoint.lon) = *value;
        (key == "lat" ? hasLat : hasLon) = true;
      }
      if (!hasLat || !hasLon) return Stop("wpt without lat and lon");
      open = waypoint;
    } else if (name == "name" && open && open->name.empty()) {
      // Reached only inside a wpt whose name is still empty: the name of a track is ignored, and
      // so is a second name after one that had text.
      inName = true;
    }
  }
  void End(const char* element) {
    const std::string_view name = LocalName(element);
    if (name == "name") inName = false;
    if (name != "wpt" || !open) return;
    // With no name, or one of blanks only, this is npos and the waypoint is dropped without an
    // error. For " Dam \n" the first index is 1 and the last 3, so substr(1, 3) keeps "Dam".
    const size_t first = open->name.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      open->name = open->name.substr(first, open->name.find_last_not_of(" \t\r\n") - first + 1);
      waypoints.push_back(std::move(*open));
    }
    open.reset();
  }
  // expat may deliver one run of text in several pieces, without a terminating null, so each is
  // appended by its length.
  void Text(const char* text, int length) {
    if (inName && open) open->name.append(text, static_cast<size_t>(length));
  }
  // XML_FALSE makes the stop final, and XML_Parse then returns an error. The read loop finds
  // `error` already set and keeps this message instead of expat's own.
  void Stop(std::string message) {
    error = fmt::format("line {}: {}", XML_GetCurrentLineNumber(parser), message);
    XML_StopParser(parser, XML_FALSE);
  }
};

}  // namespace

Result<std::vector<Waypoint>> ReadGpxWaypoints(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Error(path + ": cannot open the GPX file");
  Reader reader;
  reader.parser = XML_ParserCreate(nullptr);
  XML_SetUserData(reader.parser, &reader);
  XML_SetElementHandler(
      reader.parser,
      [](void* data, const char* element, const char** attributes) {
        static_cast<Reader*>(data)->Start(element, attributes);
      },
      [](void* data, const char* element) { static_cast<Reader*>(data)->End(element); });
  XML_SetCharacterDataHandler(reader.parser, [](void* data, const char* text, int length) {
    static_cast<Reader*>(data)->Text(text, length);
  });
  char buffer[1 << 16];
  bool done = false;
  while (!done) {
    in.read(buffer, sizeof buffer);
    // A short read marks the last block. A file of exactly 65536 bytes fills the first block, so a
    // second one of 0 bytes tells expat that the document has ended.
    done = in.gcount() < static_cast<std::streamsize>(sizeof buffer);
    if (XML_Parse(reader.parser, buffer, static_cast<int>(in.gcount()), done) == XML_STATUS_ERROR) {
      if (reader.error.empty()) {
        reader.error = fmt::format("line {}: {}", XML_GetCurrentLineNumber(reader.parser),
                                   XML_ErrorString(XML_GetErrorCode(reader.parser)));
      }
      break;
    }
  }
  XML_ParserFree(reader.parser);
  if (!reader.error.empty()) return Status::Error(path + ": " + reader.error);
  return std::move(reader.waypoints);
}

}  // namespace sitewalk
