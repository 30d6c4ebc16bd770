#pragma once

#include <string>
#include <vector>

#include "engine/log.h"

namespace sitewalk::testing {

// Collects every line the default log handler writes while it lives; restores the previous sink
// when it goes.
class LogCapture : public LogSink {
 public:
  LogCapture() : previous_(SetLogSink(this)) {}
  ~LogCapture() override { SetLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void WriteLine(LogType, std::string_view text) override { lines_.emplace_back(text); }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  LogSink* previous_;
  std::vector<std::string> lines_;
};

}  // namespace sitewalk::testing
