/*
 * Checks that Status and Result keep failure as a state of its own, apart from the message, and
 * that a failed Result refuses to give a value. Tables pair ways of making one with the expected
 * state and text; separate tests cover the exception's message and a Result built from a
 * successful Status.
 */
#include "platform/result.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

// Uses both implicit conversions to Result: an odd value returns a failed Status, an even one a
// plain int. Half(3) fails with "3 is odd"; Half(4) holds 2.
Result<int> Half(int value) {
  if (value % 2 != 0) return Status::Error(std::to_string(value) + " is odd");
  return value / 2;
}

TEST(ResultTest, FailureIsAStateNotAMessage) {
  struct Row {
    const char* name;
    Status status;
    bool ok;
    // An empty text does not mean success, so callers have to ask ok().
    std::string error;
  } rows[] = {
      {"default", Status(), true, ""},
      {"error with a message", Status::Error("disk full"), false, "disk full"},
      {"error without a message", Status::Error(""), false, ""},
      {"a failed result's status", Result<int>::Error("").status(), false, ""},
      {"a good result's status", Result<int>(3).status(), true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.status.ok(), row.ok);
    EXPECT_EQ(static_cast<bool>(row.status), row.ok);
    EXPECT_EQ(row.status.error(), row.error);
  }
}

TEST(ResultTest, CarriesAValueOrTheFailureItWasMadeFrom) {
  struct Row {
    const char* name;
    Result<int> result;
    bool ok;
    std::string error;
  } rows[] = {
      {"value", Result<int>(7), true, ""},
      {"error", Result<int>::Error("bad"), false, "bad"},
      {"error without a message", Result<int>::Error(""), false, ""},
      {"from a failed status", Half(3), false, "3 is odd"},
      {"from a value", Half(4), true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.result.ok(), row.ok);
    EXPECT_EQ(row.result.error(), row.error);
    if (row.ok) {
      EXPECT_NO_THROW(row.result.value());
    } else {
      EXPECT_THROW(row.result.value(), std::logic_error);
      EXPECT_THROW(*row.result, std::logic_error);
    }
  }
  EXPECT_EQ(*Half(4), 2);
}

TEST(ResultTest, ReadingTheValueOfAFailureSaysWhy) {
  // A try block rather than EXPECT_THROW, because the text of the exception is compared.
  try {
    (void)Result<std::string>::Error("no such file").value().size();
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string(error.what()), "the value of a failed result: no such file");
  }
}

TEST(ResultTest, ASuccessfulStatusHasNoValueToGive) {
  // A good status carries no int, so the Result would have neither a value nor a failure.
  EXPECT_THROW(static_cast<void>(Result<int>{Status()}), std::logic_error);
}

}  // namespace
}  // namespace sitewalk
