#pragma once

#include <string_view>

#include "platform/result.h"
#include "tracks/track.h"

namespace sitewalk {

// A reader of one track format, fed the content in pieces of any size, in order, so that a file is
// never held whole.
class FormatReader {
 public:
  virtual ~FormatReader() = default;

  // Reads the next piece. False once the content is refused; Finish() then gives the error.
  virtual bool Feed(std::string_view piece) = 0;

  // The track, after the last piece. Leaves the file's name, the warnings and the time order to
  // the caller.
  virtual Result<Track> Finish() = 0;
};

}  // namespace sitewalk
