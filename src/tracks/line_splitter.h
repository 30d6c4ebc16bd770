#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sitewalk {

// Cuts content that arrives in pieces into lines at '\n', as a file read line by line would give
// them, without copying the lines that lie within one piece. Each line is handed over trimmed of
// spaces, tabs and CRs at both ends, with its trimmed length; of a line longer than kKept only the
// first kKept characters are kept, so that one endless line costs no memory. After the last '\n'
// comes one more line, empty when the content ends with one.
class LineSplitter {
 public:
  static constexpr std::size_t kKept = 1024;

  // onLine(std::string_view line, std::size_t length) for each line the piece completes.
  template <typename OnLine>
  void Feed(std::string_view piece, OnLine onLine) {
    while (!piece.empty()) {
      std::size_t end = piece.find('\n');
      std::string_view part = piece.substr(0, end);
      if (end == std::string_view::npos) {
        Carry(part);
        return;
      }
      piece.remove_prefix(end + 1);
      if (length_ == 0) {
        std::string_view line = Trim(part);
        onLine(line, line.size());
        continue;
      }
      Carry(part);
      EndCarried(onLine);
    }
  }

  // The last line.
  template <typename OnLine>
  void Finish(OnLine onLine) {
    EndCarried(onLine);
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  static std::string_view Trim(std::string_view line);
  void Carry(std::string_view part);

  template <typename OnLine>
  void EndCarried(OnLine onLine) {
    std::size_t length = length_ - trailingSpaces_;
    std::string_view line(carried_.data(), length < carried_.size() ? length : carried_.size());
    onLine(line, length);
    carried_.clear();
    length_ = 0;
    trailingSpaces_ = 0;
  }

  std::string carried_;             // the line so far, from its first non-space, at most kKept
  std::size_t length_ = 0;          // characters of the line so far, from its first non-space
  std::size_t trailingSpaces_ = 0;  // of those, the spaces at the end
};

}  // namespace sitewalk
