#pragma once

#include <cstdio>
#include <string_view>

#include "engine/log.h"

namespace sitewalk {

class Engine;

enum class LogFormat { kPlain, kJson };

// The system log of the simulated phone on a stream: one line per message, either exactly the
// formatted text or a JSON object with the simulated time, the frame, the tag and the message.
class StreamLogSink : public LogSink {
 public:
  StreamLogSink(std::FILE* out, LogFormat format) : out_(out), format_(format) {}
  // The engine whose clock stamps JSON lines; before it is set, time and frame are 0.
  void set_engine(const Engine* engine) { engine_ = engine; }
  void WriteLine(LogType type, std::string_view text) override;
  long long linesWritten() const { return lines_; }

 private:
  std::FILE* out_;
  LogFormat format_;
  const Engine* engine_ = nullptr;
  long long lines_ = 0;
};

}  // namespace sitewalk
