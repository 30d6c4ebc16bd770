#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace sitewalk {

// Sends one line from a worker to the parent; the line must not hold a newline.
using SendLine = std::function<void(std::string_view line)>;

// Runs `work(job, send)` for each job 0 .. jobs - 1 in a child process of its own and hands every
// line a child sends to `take(job, line)` in this process, as it arrives. A failure of `work` ends
// its child, and its message is what RunWorkers returns; so is the first failure of `take`. A
// child that ends another way (a crash, say) fails with a line that says how it ended. On every
// return, whatever the path, no child of the pool is left running or unreaped.
Status RunWorkers(size_t jobs, const std::function<Status(size_t job, const SendLine& send)>& work,
                  const std::function<Status(size_t job, std::string_view line)>& take);

}  // namespace sitewalk
