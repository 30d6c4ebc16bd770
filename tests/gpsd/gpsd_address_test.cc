/*
 * Checks that a HOST:PORT text splits into two strings and can be put together again, and that a
 * malformed one is refused with an error that quotes the text and gives the reason.
 */
#include "hosts/gpsd/gpsd_address.h"

#include <gtest/gtest.h>

namespace sitewalk {
namespace {

// The brackets of an IPv6 host are syntax and not part of the host: "[::1]:1" is stored as "::1",
// and formatting has to put them back.
TEST(GpsdAddress, ReadsHostAndPort) {
  const struct {
    const char* text;
    GpsdAddress address;
    const char* formatted;
  } kCases[] = {
      {"localhost:2947", {"localhost", "2947"}, "localhost:2947"},
      {"127.0.0.1:65535", {"127.0.0.1", "65535"}, "127.0.0.1:65535"},
      {"[::1]:1", {"::1", "1"}, "[::1]:1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Result<GpsdAddress> address = ParseGpsdAddress(c.text);
    // A failed result holds no address, so the test must stop before the lines below dereference
    // it.
    ASSERT_TRUE(address) << address.error();
    EXPECT_EQ(*address, c.address);
    EXPECT_EQ(FormatGpsdAddress(*address), c.formatted);
  }
}

// "gps:02947" is refused for its leading zero, though 2947 itself is in range.
TEST(GpsdAddress, SaysWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } kCases[] = {
      {"localhost", "\"localhost\" is not HOST:PORT (no port)"},
      {":2947", "\":2947\" is not HOST:PORT (no host)"},
      {"::1:2947", "\"::1:2947\" is not HOST:PORT (an IPv6 host goes in brackets)"},
      {"gps:0", "\"gps:0\" is not HOST:PORT (the port is a number from 1 to 65535)"},
      {"gps:65536", "\"gps:65536\" is not HOST:PORT (the port is a number from 1 to 65535)"},
      {"gps:02947", "\"gps:02947\" is not HOST:PORT (the port is a number from 1 to 65535)"},
      {"gps:29x", "\"gps:29x\" is not HOST:PORT (the port is a number from 1 to 65535)"},
      {"gps:", "\"gps:\" is not HOST:PORT (the port is a number from 1 to 65535)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    Result<GpsdAddress> address = ParseGpsdAddress(c.text);
    ASSERT_FALSE(address);
    EXPECT_EQ(address.error(), c.error);
  }
}

}  // namespace
}  // namespace sitewalk
