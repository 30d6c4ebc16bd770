/*
 * Puts a link in front of the engine logger's handler and forwards past other links. The
 * constructor must read the current handler before Create installs the new one, or the link would
 * point at itself.
 */
#include "diagnostics/my_log_handler.h"

namespace sitewalk {

MyLogHandler::MyLogHandler() : m_DefaultLogHandler(EngineLogger()->handler()) {
  auto* passThrough = dynamic_cast<MyLogHandler*>(m_DefaultLogHandler.get());
  // Copying the lower link's target keeps this to one step for a chain of any length. The raw
  // pointer stays valid because m_DefaultLogHandler keeps the chain alive.
  forwardTo_ = passThrough ? passThrough->forwardTo_ : m_DefaultLogHandler.get();
}

std::shared_ptr<MyLogHandler> MyLogHandler::Create() {
  std::shared_ptr<MyLogHandler> handler(new MyLogHandler());
  EngineLogger()->set_handler(handler);
  return handler;
}

MyLogHandler::~MyLogHandler() {
  // Release the chain below iteratively: a recursive release of a long chain would overflow the
  // stack just as recursive forwarding would.
  std::shared_ptr<LogHandler> next = std::move(m_DefaultLogHandler);
  // A count of 1 means this loop is the sole owner. A link held elsewhere still needs its chain,
  // so the walk stops there.
  while (next && next.use_count() == 1) {
    auto* link = dynamic_cast<MyLogHandler*>(next.get());
    if (!link) break;
    std::shared_ptr<LogHandler> below = std::move(link->m_DefaultLogHandler);
    next = std::move(below);
  }
}

void MyLogHandler::LogFormat(LogType type, const EngineObject* context, std::string_view format,
                             std::span<const std::string> args) {
  forwardTo_->LogFormat(type, context, format, args);
}

void MyLogHandler::LogException(const std::exception_ptr& exception, const EngineObject* context) {
  forwardTo_->LogException(exception, context);
}

}  // namespace sitewalk
