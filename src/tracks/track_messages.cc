/*
 * Builds the one-line messages of a file read and counts what does not fit. Skip() passes its text
 * on to Warn(), which stores lines up to kMaxWarnings and then only counts them. The number of
 * skips and the first of them are kept apart from that limit, so SkipSummary() and NoUsableFix()
 * stay exact once warnings are no longer stored.
 */
#include "tracks/track_messages.h"

#include <fmt/format.h>

namespace sitewalk {

std::string TrackMessages::Prefix(int line) const {
  return line > 0 ? fmt::format("{}:{}: ", source_, line) : fmt::format("{}: ", source_);
}

std::string TrackMessages::Error(int line, std::string_view what) const {
  return Prefix(line) + std::string(what);
}

void TrackMessages::Warn(int line, std::string_view what) {
  if (static_cast<int>(warnings_.size()) >= kMaxWarnings) {
    ++omittedWarnings_;
    return;
  }
  warnings_.push_back(fmt::format("{}warning: {}", Prefix(line), what));
}

void TrackMessages::Skip(int line, std::string_view why, std::string_view what) {
  if (skipped_++ == 0) {
    firstSkipLine_ = line;
    firstSkip_ = why;
  }
  Warn(line, fmt::format("{}; {} skipped", why, what));
}

// Holding 15 warnings and taking on 20 stored and 2 omitted ones, this copies 5, counts the other
// 15 as omitted and adds the 2, which makes 17.
void TrackMessages::Append(const TrackMessages& later) {
  for (const std::string& warning : later.warnings_) {
    if (static_cast<int>(warnings_.size()) >= kMaxWarnings) {
      ++omittedWarnings_;
    } else {
      warnings_.push_back(warning);
    }
  }
  omittedWarnings_ += later.omittedWarnings_;
  if (skipped_ == 0 && later.skipped_ > 0) {
    firstSkipLine_ = later.firstSkipLine_;
    firstSkip_ = later.firstSkip_;
  }
  skipped_ += later.skipped_;
}

std::string TrackMessages::SkipSummary() const {
  if (skipped_ == 0) return {};
  return fmt::format("{} skipped, the first at line {}: {}", skipped_, firstSkipLine_, firstSkip_);
}

std::string TrackMessages::NoUsableFix(std::string_view reason) const {
  std::string summary = SkipSummary();
  std::string what = "no usable fix";
  if (!reason.empty()) what += fmt::format(": {}", reason);
  if (!summary.empty()) what += fmt::format("{} {}", reason.empty() ? ":" : ";", summary);
  return Error(0, what);
}

std::vector<std::string> TrackMessages::Finish() {
  // This line is added past the limit, so the result can have kMaxWarnings + 1 entries.
  if (omittedWarnings_ > 0) {
    warnings_.push_back(fmt::format("{}warning: {} more warning{} not shown", Prefix(0),
                                    omittedWarnings_, omittedWarnings_ == 1 ? "" : "s"));
  }
  return std::move(warnings_);
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kMaxQuoted = 32;
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kMaxQuoted; ++i) {
    char c = text[i];
    quoted += c >= 0x20 && c < 0x7f ? c : '?';
  }
  if (text.size() > kMaxQuoted) quoted += "...";
  return quoted + "\"";
}

}  // namespace sitewalk
