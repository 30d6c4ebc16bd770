/*
 * Checks that the loggers made by CreateTaggedLogger share one chain of handlers with the engine's
 * logger, and that a message is written once wherever it enters. Each test sets up a LogCapture
 * before making loggers and compares the lines it collected, in order.
 */
#include "diagnostics/tagged_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "diagnostics/my_log_handler.h"
#include "engine/log_capture.h"

namespace sitewalk {
namespace {

using ::testing::ElementsAre;
using testing::LogCapture;

TEST(TaggedLogger, EveryMessageReachesTheOutputOnceWhicheverLoggerItEnters) {
  LogCapture capture;
  LoggerRef a = CreateTaggedLogger();
  LoggerRef b = CreateTaggedLogger();
  LoggerRef c = CreateTaggedLogger();
  EXPECT_EQ(EngineLogger()->handler(), c->handler());
  // The newest logger's handler is the head of the chain, which the engine logger uses too, and it
  // links to the one made before it: c leads to b.
  EXPECT_EQ(static_cast<MyLogHandler&>(*c->handler()).next(), b->handler());

  a->Log("A", "first");
  c->Log("C", "last");
  EngineLogger()->Log("Engine", "direct");
  b->Log("B", "");
  EXPECT_THAT(capture.Lines(), ElementsAre("A: first", "C: last", "Engine: direct", "B: "));
}

TEST(TaggedLogger, ExceptionsPassTheChainOnce) {
  LogCapture capture;
  LoggerRef logger = CreateTaggedLogger();
  logger->handler()->LogException(std::make_exception_ptr(std::runtime_error("boom")), nullptr);
  EXPECT_THAT(capture.Lines(), ElementsAre("Exception: boom"));
}

TEST(TaggedLogger, AVeryLongChainNeitherOverflowsNorRepeats) {
  LogCapture capture;
  LoggerRef first = CreateTaggedLogger();
  LoggerRef last;
  // With 100000 handlers linked, passing a message on by nested calls could exhaust the stack.
  // Logging at both ends covers the oldest and the newest link.
  for (int i = 0; i < 100000; ++i) last = CreateTaggedLogger();
  first->Log("First", "still here");
  last->Log("Last", "also here");
  EXPECT_THAT(capture.Lines(), ElementsAre("First: still here", "Last: also here"));
}

TEST(TaggedLogger, ADisabledOrFilteredLoggerWritesNothing) {
  LogCapture capture;
  LoggerRef logger = CreateTaggedLogger();
  logger->set_enabled(false);
  logger->Log("Off", "dropped");
  // Enabling the logger again leaves the filter as the only thing that can stop the second
  // message.
  logger->set_enabled(true);
  logger->set_filter(LogType::kWarning);
  logger->Log("Filtered", "dropped");
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace sitewalk
