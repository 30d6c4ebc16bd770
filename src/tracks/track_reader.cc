/*
 * Turns a file or a buffer in memory into a Track: the first bytes choose a format reader, which
 * is fed the content, and its result is checked before it is returned. ParseTrack() feeds
 * everything at once, ReadTrackFile() a chunk at a time; both start with ReaderFor() and end with
 * Finished(). One TrackMessages serves the whole read and is declared before the reader, so that
 * it is destroyed after it.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "tracks/format_reader.h"
#include "tracks/gpx_reader.h"
#include "tracks/nmea_reader.h"
#include "tracks/track.h"
#include "tracks/track_messages.h"
#include "tracks/utc_time.h"

namespace sitewalk {
namespace {

// Far beyond days of fixes at 1 Hz in either format.
constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;
// The format is told from the start of the content: the first 16 lines of an NMEA log or the first
// character of an XML document lie within this.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

// Compares each timed point with the timed point before it; equal times pass, and the first step
// backwards is the one reported.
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

// A byte order mark, or ASCII characters with a NUL byte beside each, as UTF-16 writes them.
std::optional<std::string_view> Utf16Order(std::string_view text) {
  // substr() stops at the end of the text, so a text shorter than the mark compares unequal.
  auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
  using namespace std::string_view_literals;
  // Without a mark the first two bytes decide: '<' is 3C 00 in little-endian and 00 3C in
  // big-endian order.
  if (starts("\xFF\xFE"sv) || (text.size() >= 2 && text[0] != '\0' && text[1] == '\0')) {
    return "little-endian";
  }
  if (starts("\xFE\xFF"sv) || (text.size() >= 2 && text[0] == '\0' && text[1] != '\0')) {
    return "big-endian";
  }
  return std::nullopt;
}

// The content, or the start of it, to the reader of its format.
Result<std::unique_ptr<FormatReader>> ReaderFor(std::string_view& start, TrackMessages& messages) {
  using Made = Result<std::unique_ptr<FormatReader>>;
  if (std::optional<std::string_view> order = Utf16Order(start)) {
    return Made::Error(messages.Error(
        0, fmt::format("UTF-16 ({}) text; tracks are read as UTF-8 or ASCII", *order)));
  }
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  // `start` refers to the caller's own view, so the mark removed here is also missing from what
  // the caller feeds first.
  if (start.substr(0, kUtf8Bom.size()) == kUtf8Bom) start.remove_prefix(kUtf8Bom.size());
  std::size_t first = start.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return Made::Error(messages.Error(0, "empty file"));
  if (start[first] == '<') return Made(MakeGpxReader(messages));
  if (LooksLikeNmea(start)) return Made(MakeNmeaReader(messages));
  return Made::Error(messages.Error(0, "neither GPX nor NMEA 0183"));
}

Result<Track> Finished(FormatReader& reader, TrackMessages& messages) {
  Result<Track> track = reader.Finish();
  if (!track) return track;
  if (std::optional<std::string> disorder = CheckTimeOrder(*track, messages)) {
    return Result<Track>::Error(*disorder);
  }
  track.value().source = messages.source();
  // Finish() moves the warnings out of `messages`, so it comes after the reader has finished and
  // the times are checked.
  track.value().warnings = messages.Finish();
  return track;
}

}  // namespace

Result<Track> ParseTrack(std::string_view content, std::string_view sourceName) {
  TrackMessages messages(sourceName);
  Result<std::unique_ptr<FormatReader>> reader = ReaderFor(content, messages);
  if (!reader) return Result<Track>::Error(reader.error());
  (*reader)->Feed(content);
  return Finished(**reader, messages);
}

Result<Track> ReadTrackFile(const std::string& path) {
  TrackMessages messages(path);
  auto tooLarge = [&] {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("larger than {} MiB, not read", kMaxFileBytes >> 20)));
  };
  // Checked up front for files, and again while reading for pipes and devices, which have no size.
  std::error_code sizeError;
  // On failure file_size() returns the largest possible value, which is over the limit, so the
  // size counts only when sizeError is clear; otherwise fopen() gets to try the path.
  if (std::filesystem::file_size(path, sizeError) > kMaxFileBytes && !sizeError) return tooLarge();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("cannot open: {}", std::strerror(errno))));
  }
  auto cannotRead = [&] {
    return Result<Track>::Error(
        messages.Error(0, fmt::format("cannot read: {}", std::strerror(errno))));
  };
  std::string chunk(kReadChunk, '\0');
  std::size_t total = 0;
  // Every piece is a view into the same buffer, which the next call overwrites, so a reader must
  // copy whatever it needs beyond Feed().
  auto next = [&]() -> std::string_view {
    std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    total += got;
    return {chunk.data(), got};
  };
  std::string_view piece = next();
  // Without this test a failed first read would look like a file with nothing in it and be
  // reported as empty.
  if (std::ferror(file.get())) return cannotRead();
  Result<std::unique_ptr<FormatReader>> reader = ReaderFor(piece, messages);
  if (!reader) return Result<Track>::Error(reader.error());
  while (!piece.empty()) {
    if (total > kMaxFileBytes) return tooLarge();
    if (!(*reader)->Feed(piece)) break;
    piece = next();
  }
  // An empty piece ends the loop at the end of the file and on a read error alike; this tells them
  // apart, so that a broken read does not pass for a shorter track.
  if (std::ferror(file.get())) return cannotRead();
  return Finished(**reader, messages);
}

}  // namespace sitewalk
