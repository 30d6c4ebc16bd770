#pragma once

#include <memory>

#include "engine/log.h"

namespace sitewalk {

// A pass-through link: on construction it puts itself in front of the engine logger's handler and
// from then on forwards everything to that earlier handler, unchanged.
//
// The chain gains a link at every tagged-logger creation and is never shortened. Forwarding by a
// call per link would make the stack as deep as the chain, which after enough scene loads
// overflows; so each link also remembers the first handler below it that is not a pass-through
// link, and hands messages straight to it. Links never change once built, so what arrives there is
// exactly what the walk down the chain would have delivered.
class MyLogHandler : public LogHandler {
 public:
  // Builds a handler over the engine logger's current handler and installs it as the engine
  // logger's handler.
  static std::shared_ptr<MyLogHandler> Create();
  ~MyLogHandler() override;
  MyLogHandler(const MyLogHandler&) = delete;
  MyLogHandler& operator=(const MyLogHandler&) = delete;

  void LogFormat(LogType type, const EngineObject* context, std::string_view format,
                 std::span<const std::string> args) override;
  void LogException(const std::exception_ptr& exception, const EngineObject* context) override;

  const std::shared_ptr<LogHandler>& next() const { return m_DefaultLogHandler; }

 private:
  MyLogHandler();

  std::shared_ptr<LogHandler> m_DefaultLogHandler;
  LogHandler* forwardTo_;
};

}  // namespace sitewalk
