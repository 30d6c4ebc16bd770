/*
 * Carries a message from a Logger to a line of output. The logger checks its enabled flag and
 * filter and passes the message to its handler; the default handler turns it into text and gives
 * it to the current sink. The sink is looked up for each line, so SetLogSink also affects loggers
 * that already exist.
 */
#include "engine/log.h"

#include <cstdio>

namespace sitewalk {
namespace {

class StdoutSink : public LogSink {
 public:
  void WriteLine(LogType, std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
};

StdoutSink& Stdout() {
  static StdoutSink sink;
  return sink;
}

LogSink* currentSink = nullptr;

LogSink& CurrentSink() {
  return currentSink ? *currentSink : Stdout();
}

// An exception_ptr can only be inspected by rethrowing and catching it. The pointer must not be
// null.
std::string DescribeException(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    return std::string("Exception: ") + e.what();
  } catch (...) {
    return "Exception: unknown";
  }
}

class DefaultHandler : public LogHandler {
 public:
  void LogFormat(LogType type, const EngineObject*, std::string_view format,
                 std::span<const std::string> args) override {
    CurrentSink().WriteLine(type, FormatComposite(format, args));
  }
  void LogException(const std::exception_ptr& exception, const EngineObject*) override {
    // A null pointer writes no line, which also keeps it away from the rethrow.
    if (exception) CurrentSink().WriteLine(LogType::kException, DescribeException(exception));
  }
};

}  // namespace

void Logger::Log(std::string_view tag, std::string_view message) {
  if (!enabled_ || !IsLogTypeAllowed(LogType::kLog)) return;
  // Passed as arguments rather than joined into the format, so braces inside a tag or message are
  // not taken for placeholders.
  const std::string args[] = {std::string(tag), std::string(message)};
  handler_->LogFormat(LogType::kLog, nullptr, "{0}: {1}", args);
}

void Logger::LogException(const std::exception_ptr& exception, const EngineObject* context) {
  if (!enabled_ || !IsLogTypeAllowed(LogType::kException)) return;
  handler_->LogException(exception, context);
}

// With the filter at kWarning (2), kError (0) and kAssert (1) pass and kLog (3) is dropped.
bool Logger::IsLogTypeAllowed(LogType type) const {
  // The filter names the least severe type that passes; exceptions always pass an enabled logger.
  return type == LogType::kException || static_cast<int>(type) <= static_cast<int>(filter_);
}

const std::shared_ptr<LogHandler>& DefaultLogHandler() {
  static const std::shared_ptr<LogHandler> handler = std::make_shared<DefaultHandler>();
  return handler;
}

const LoggerRef& EngineLogger() {
  static const LoggerRef logger = std::make_shared<Logger>(DefaultLogHandler());
  return logger;
}

LogSink* SetLogSink(LogSink* sink) {
  LogSink* previous = currentSink;
  currentSink = sink;
  return previous;
}

// "{0}: {1}" with "Map" and "ready" gives "Map: ready"; with the same two arguments "{2}" is out
// of range and stays as written.
std::string FormatComposite(std::string_view format, std::span<const std::string> args) {
  std::string out;
  out.reserve(format.size() + 32);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i + 1);
      // An unclosed brace or an empty "{}" falls through and is copied as text.
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (digits && index < args.size()) {
          out += args[index];
          // Moves to the closing brace; the loop's own increment then steps past it.
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace sitewalk
