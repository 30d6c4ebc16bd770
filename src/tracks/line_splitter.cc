/*
 * Trims whole lines in place and gathers a line split across pieces character by character, in
 * state that EndCarried() reads and resets.
 */
#include "tracks/line_splitter.h"

namespace sitewalk {

std::string_view LineSplitter::Trim(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && IsSpace(line[first])) ++first;
  std::size_t last = line.size();
  while (last > first && IsSpace(line[last - 1])) --last;
  return line.substr(first, last - first);
}

void LineSplitter::Carry(std::string_view part) {
  for (char c : part) {
    if (length_ == 0 && IsSpace(c)) continue;
    // Counts on past kKept, so the reported length is the full one.
    ++length_;
    trailingSpaces_ = IsSpace(c) ? trailingSpaces_ + 1 : 0;
    if (carried_.size() < kKept) carried_ += c;
  }
}

}  // namespace sitewalk
