/*
 * Each message becomes one line on the C stream and raises the line count, in plain form as given
 * or as a JSON object.
 */
#include "cli/log_output.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace sitewalk {

void StreamLogSink::WriteLine(LogType type, std::string_view text) {
  ++lines_;
  if (format_ == LogFormat::kPlain) {
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fputc('\n', out_);
    return;
  }
  // Every app line is "tag: message"; an exception report has no tag.
  nlohmann::json line;
  line["time"] = engine_ ? engine_->time() : 0.0;
  line["frame"] = engine_ ? engine_->frameCount() : 0;
  size_t colon = text.find(": ");
  if (type == LogType::kException || colon == std::string_view::npos) {
    line["tag"] = nullptr;
    line["message"] = std::string(text);
  } else {
    line["tag"] = std::string(text.substr(0, colon));
    line["message"] = std::string(text.substr(colon + 2));
  }
  // The replace handler puts U+FFFD in place of invalid UTF-8; the default handler would throw on
  // such a message and lose it.
  std::string dumped = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fwrite(dumped.data(), 1, dumped.size(), out_);
  std::fputc('\n', out_);
}

}  // namespace sitewalk
