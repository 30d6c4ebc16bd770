// libFuzzer entry: any bytes as a track file. A crash, a sanitizer report or a slow input is a bug;
// an error result is the expected answer to most inputs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tracks/track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view content(reinterpret_cast<const char*>(data), size);
  sitewalk::Result<sitewalk::Track> track = sitewalk::ParseTrack(content, "fuzz");
  if (track.ok()) sitewalk::ShortenTimeGaps(track.value());
  return 0;
}
