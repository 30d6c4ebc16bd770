/*
 * Splits the text at its last colon, takes the brackets off an IPv6 host and checks the port,
 * without looking the host up; formatting tells an IPv6 host by its colon and puts the brackets
 * back.
 */
#include "hosts/gpsd/gpsd_address.h"

#include <algorithm>

namespace sitewalk {
namespace {

constexpr long kMaxPort = 65535;

// Five digits at most keep std::stol from overflowing. Refusing a leading 0 rules out port 0 and
// second spellings such as "02947".
bool IsPort(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.front() == '0') return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return std::stol(std::string(text)) <= kMaxPort;
}

}  // namespace

Result<GpsdAddress> ParseGpsdAddress(std::string_view text) {
  auto bad = [&](std::string_view why) {
    return Result<GpsdAddress>::Error("\"" + std::string(text) + "\" is not HOST:PORT (" +
                                      std::string(why) + ")");
  };
  // "[::1]:2947" splits into "[::1]" and "2947"; a bare "::1" leaves the host ":", refused below
  // for want of brackets.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return bad("no port");
  std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return bad("an IPv6 host goes in brackets");
  }
  if (host.empty()) return bad("no host");
  if (!IsPort(port)) return bad("the port is a number from 1 to 65535");
  return GpsdAddress{std::string(host), std::string(port)};
}

std::string FormatGpsdAddress(const GpsdAddress& address) {
  bool ipv6 = address.host.find(':') != std::string::npos;
  return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + address.port;
}

}  // namespace sitewalk
