#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "tracks/gpx_reader.h"
#include "tracks/nmea_reader.h"
#include "tracks/track.h"
#include "tracks/track_messages.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

// Far beyond a day of fixes at 1 Hz in either format, and small enough to read whole: a track
// replayed fix by fix is read once, up front.
constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

std::optional<std::string> CheckTimeOrder(const Track& track, const TrackMessages& messages) {
  const TrackPoint* previous = nullptr;
  for (const TrackPoint& point : track.points) {
    if (!point.time) continue;
    if (previous != nullptr && *point.time < *previous->time) {
      return messages.Error(
          point.line,
          fmt::format("time goes backwards: {} is before {} at line {}", FormatIsoTime(*point.time),
                      FormatIsoTime(*previous->time), previous->line));
    }
    previous = &point;
  }
  return std::nullopt;
}

}  // namespace

Result<Track> ParseTrack(std::string_view content, std::string_view sourceName) {
  TrackMessages messages(sourceName);
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  std::string_view text = content;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return Result<Track>::Error(messages.Error(0, "empty file"));

  Result<Track> track = text[first] == '<' ? ReadGpx(text, messages)
                        : LooksLikeNmea(text)
                            ? ReadNmea(text, messages)
                            : Result<Track>::Error(messages.Error(0, "neither GPX nor NMEA 0183"));
  if (!track) return track;
  if (std::optional<std::string> disorder = CheckTimeOrder(*track, messages)) {
    return Result<Track>::Error(*disorder);
  }
  track.value().source = std::string(sourceName);
  track.value().warnings = messages.Finish();
  return track;
}

Result<Track> ReadTrackFile(const std::string& path) {
  TrackMessages messages(path);
  auto tooLarge = [&] {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("larger than {} MiB, not read", kMaxFileBytes >> 20)));
  };
  // Checked up front for files, and again while reading for pipes and devices, which have no size.
  std::error_code sizeError;
  if (std::filesystem::file_size(path, sizeError) > kMaxFileBytes && !sizeError) return tooLarge();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("cannot open: {}", std::strerror(errno))));
  }
  std::string content;
  std::size_t got = 0;
  do {
    content.resize(content.size() + kReadChunk);
    got = std::fread(content.data() + content.size() - kReadChunk, 1, kReadChunk, file.get());
    content.resize(content.size() - kReadChunk + got);
    if (content.size() > kMaxFileBytes) return tooLarge();
  } while (got == kReadChunk);
  if (std::ferror(file.get())) {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("cannot read: {}", std::strerror(errno))));
  }
  return ParseTrack(content, path);
}

}  // namespace sitewalk
