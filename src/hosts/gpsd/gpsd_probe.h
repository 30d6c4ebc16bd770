#pragma once

#include <chrono>

#include "platform/result.h"

namespace sitewalk {

struct GpsdAddress;

// Whether gpsd answers at `address`: a TCP connection is made and gpsd's greeting (it speaks first)
// arrives, all within `timeout`. Never blocks longer than that, whatever the network does. The
// error is the reason alone, e.g. "Connection refused", "no answer within 1 s", or the resolver's
// "Name or service not known".
Status ProbeGpsd(const GpsdAddress& address, std::chrono::milliseconds timeout);

}  // namespace sitewalk
