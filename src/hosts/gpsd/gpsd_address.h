#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace sitewalk {

// Where gpsd listens.
struct GpsdAddress {
  std::string host = "localhost";  // a name, an IPv4 address or an IPv6 address without brackets
  std::string port = "2947";       // decimal, 1 to 65535

  friend bool operator==(const GpsdAddress&, const GpsdAddress&) = default;
};

// Reads "HOST:PORT", with an IPv6 host in brackets ("[::1]:2947"). The error quotes the text and
// says what was expected.
Result<GpsdAddress> ParseGpsdAddress(std::string_view text);

// "HOST:PORT" again, an IPv6 host in brackets, for messages.
std::string FormatGpsdAddress(const GpsdAddress& address);

}  // namespace sitewalk
