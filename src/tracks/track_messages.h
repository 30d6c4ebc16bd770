#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sitewalk {

// The messages of one file read, each one line naming the file and, where known (line > 0), the
// line: errors "FILE:LINE: what", warnings "FILE:LINE: warning: what". Past kMaxWarnings the
// warnings are only counted, and Finish() adds one line saying how many were left out.
class TrackMessages {
 public:
  static constexpr int kMaxWarnings = 20;

  explicit TrackMessages(std::string_view source) : source_(source) {}

  const std::string& source() const { return source_; }
  std::string Error(int line, std::string_view what) const;
  void Warn(int line, std::string_view what);
  // Something left out of the track, `what` being "fix", "sentence" or "line": warns
  // "why; what skipped" and remembers the first.
  void Skip(int line, std::string_view why, std::string_view what);

  // "no usable fix: reason", followed by how many things were skipped and the first of them.
  std::string NoUsableFix(std::string_view reason) const;
  // "N skipped, the first at line L: why", or empty when nothing was skipped.
  std::string SkipSummary() const;

  // Takes on what `later` holds, as though its warnings and skips had come here after the ones so
  // far; for messages that are known to belong to the file only once it has been read further.
  void Append(const TrackMessages& later);

  // The warnings so far, with the line for those left out; the object is spent afterwards.
  std::vector<std::string> Finish();

 private:
  std::string Prefix(int line) const;

  std::string source_;
  std::vector<std::string> warnings_;
  int omittedWarnings_ = 0;
  int skipped_ = 0;
  int firstSkipLine_ = 0;
  std::string firstSkip_;
};

// Text from the file as it goes into a message: in double quotes, shortened past 32 characters,
// anything but printable ASCII shown as '?', so that the message stays one readable line.
std::string Quoted(std::string_view text);

}  // namespace sitewalk
