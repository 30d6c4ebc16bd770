#pragma once

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sitewalk {

class EngineObject;

enum class LogType { kError, kAssert, kWarning, kLog, kException };

// The engine's log-handler interface: a link of the chain that every log message passes.
class LogHandler {
 public:
  virtual ~LogHandler() = default;
  // `format` uses numbered placeholders ("{0}: {1}") filled from `args`.
  virtual void LogFormat(LogType type, const EngineObject* context, std::string_view format,
                         std::span<const std::string> args) = 0;
  virtual void LogException(const std::exception_ptr& exception, const EngineObject* context) = 0;
};

// Where the default handler writes the finished lines: the host's system log.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void WriteLine(LogType type, std::string_view text) = 0;
};

// A logger object: a handler, an enabled flag and a filter. Created enabled, letting every type
// through.
class Logger {
 public:
  explicit Logger(std::shared_ptr<LogHandler> handler) : handler_(std::move(handler)) {}

  // Writes "tag: message" as a plain log message.
  void Log(std::string_view tag, std::string_view message);
  void LogException(const std::exception_ptr& exception, const EngineObject* context);

  const std::shared_ptr<LogHandler>& handler() const { return handler_; }
  void set_handler(std::shared_ptr<LogHandler> handler) { handler_ = std::move(handler); }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // The least severe type let through; kException lets everything through.
  LogType filter() const { return filter_; }
  void set_filter(LogType filter) { filter_ = filter; }

 private:
  bool IsLogTypeAllowed(LogType type) const;

  std::shared_ptr<LogHandler> handler_;
  bool enabled_ = true;
  LogType filter_ = LogType::kException;
};

using LoggerRef = std::shared_ptr<Logger>;

// The process-wide engine logger. Its handler starts as the default handler, which writes to the
// current sink.
const LoggerRef& EngineLogger();

// The handler at the end of every chain.
const std::shared_ptr<LogHandler>& DefaultLogHandler();

// Replaces the sink of the default handler (standard output until then); returns the previous one.
// The sink must outlive its use; pass nullptr to go back to standard output.
LogSink* SetLogSink(LogSink* sink);

// Fills numbered placeholders "{0}", "{1}", ... of `format` from `args`; any other text is kept.
std::string FormatComposite(std::string_view format, std::span<const std::string> args);

}  // namespace sitewalk
