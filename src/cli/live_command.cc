#include "cli/live_command.h"

#include <poll.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/exit_status.h"
#include "cli/terminal_text.h"
#include "cli/visit.h"
#include "cli/visit_outputs.h"
#include "engine/engine.h"
#include "hosts/gpsd/gpsd_address.h"
#include "hosts/gpsd/gpsd_location_device.h"
#include "hosts/gpsd/real_time_pacer.h"
#include "hosts/sim/settings_location.h"
#include "hosts/sim/sim_device.h"
#include "platform/note_sink.h"

namespace sitewalk {
namespace {

// Options of `run` that only shape the simulated location service or a replay: its progress bar,
// and the default press script, which stands in for the visitor who types here.
constexpr std::string_view kReplayOnlyOptions[] = {
    "--location-off", "--gps-warmup",  "--gps-fail",   "--gps-noise",
    "--seed",         "--no-progress", "--no-presses",
};
// The end of a live run without --until: a hundred years, so in effect when it is stopped.
constexpr double kForeverSeconds = 100 * 365.25 * 24 * 3600;
constexpr int kInputPollMilliseconds = 100;
// The longest typed line kept, far beyond any button name; the rest of a longer one is dropped as
// it arrives, so that nothing typed or piped in can fill the memory.
constexpr size_t kTypedLineBytes = 256;

volatile std::sig_atomic_t stopSignal = 0;

// Appends a fix that has not been seen yet to the walk, stamped with the clock of the app.
void RecordFix(const LocationFix& fix, double now, Walk& walk) {
  if (fix.latitude == 0 && fix.longitude == 0) return;
  if (!walk.truePath.empty() && walk.truePath.back().timestamp == fix.timestamp) return;
  WalkPoint point;
  point.time = now;
  point.latitude = fix.latitude;
  point.longitude = fix.longitude;
  point.altitude = fix.altitude;
  point.horizontalAccuracy = fix.horizontalAccuracy;
  point.verticalAccuracy = fix.verticalAccuracy;
  point.timestamp = fix.timestamp;
  walk.truePath.push_back(point);
}

extern "C" void RequestStop(int signal) {
  stopSignal = signal;
}

// SIGINT and SIGTERM ask the run to stop while this lives; a second one ends the process as it
// would have without us. A signal ignored from the start (a job in the background of a script)
// stays ignored. The handlers in place before come back afterwards.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    Catch(SIGINT, previousInterrupt_);
    Catch(SIGTERM, previousTerminate_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool requested() const { return stopSignal != 0; }

 private:
  static void Catch(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // Restarted calls keep the other threads' reads whole; the reset makes the second signal fatal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, &previous);
    if (previous.sa_handler == SIG_IGN) sigaction(signal, &previous, nullptr);
  }

  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

// A line typed: trimmed of blanks, and cut after kTypedLineBytes.
struct TypedLine {
  std::string text;
  bool cut = false;
};

// The lines typed on an input, read on a thread of their own and handed to the frame loop. A
// line is trimmed of blanks; empty lines are dropped. The end of the input ends the reading only.
class TypedLines {
 public:
  explicit TypedLines(int fd) : fd_(fd), reader_([this] { Read(); }) {}
  ~TypedLines() {
    stopping_ = true;
    reader_.join();
  }
  TypedLines(const TypedLines&) = delete;
  TypedLines& operator=(const TypedLines&) = delete;

  // The lines typed since the last call, in order.
  std::vector<TypedLine> Take() {
    std::lock_guard lock(mutex_);
    std::vector<TypedLine> taken;
    taken.swap(lines_);
    return taken;
  }

 private:
  void Read() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    TypedLine pending;
    char buffer[4096];
    while (!stopping_) {
      // Polled with a timeout, so that the thread sees the end of the run while nobody types.
      pollfd input{fd_, POLLIN, 0};
      int ready = poll(&input, 1, kInputPollMilliseconds);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      if (ready < 0) break;
      ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      std::string_view read(buffer, static_cast<size_t>(got));
      for (size_t end; (end = read.find('\n')) != std::string_view::npos;) {
        Append(pending, read.substr(0, end));
        Add(std::move(pending));
        pending = {};
        read.remove_prefix(end + 1);
      }
      Append(pending, read);
    }
    Add(std::move(pending));
  }

  static void Append(TypedLine& line, std::string_view text) {
    size_t room = kTypedLineBytes - line.text.size();
    if (text.size() > room) line.cut = true;
    line.text.append(text.substr(0, room));
  }

  void Add(TypedLine line) {
    constexpr std::string_view kBlanks = " \t\r";
    size_t first = line.text.find_first_not_of(kBlanks);
    if (first == std::string::npos && !line.cut) return;
    size_t last = line.text.find_last_not_of(kBlanks);
    line.text = first == std::string::npos ? "" : line.text.substr(first, last - first + 1);
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  int fd_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::vector<TypedLine> lines_;
  std::thread reader_;
};

}  // namespace

CLI::App* AddLiveCommand(CLI::App& app, LiveArguments& arguments) {
  CLI::App* live = app.add_subcommand(
      "live",
      "The app in real time with its fixes from gpsd; type a button name and Enter to press it");
  live->add_option("--gpsd", arguments.gpsd, "Where gpsd listens, HOST:PORT")
      ->default_str("localhost:2947")
      ->type_name("HOST:PORT");
  AddVisitArguments(*live, arguments.visit);
  for (std::string_view name : kReplayOnlyOptions) {
    live->remove_option(live->get_option(std::string(name)));
  }
  live->get_option("--press")->description(
      "A scripted press, NAME@SECONDS since the app started; repeatable. NAME: " + PressNames() +
      ". Default: none");
  live->get_option("--fps")->description("Frames per second, paced by the wall clock");
  live->get_option("--until")->description(
      "End the run at this many seconds since the app started (default: when stopped with "
      "Ctrl-C)");
  return live;
}

int RunLiveCommand(const LiveArguments& arguments) {
  VisitArguments visit = arguments.visit;
  visit.noPresses = true;
  Result<VisitOptions> resolved = ResolveVisitArguments(visit);
  if (!resolved) return Fail(resolved.error());
  Result<GpsdAddress> address = ParseGpsdAddress(arguments.gpsd);
  if (!address) return Fail("--gpsd: " + address.error());
  VisitOptions options = std::move(resolved).value();
  if (!options.until) options.until = kForeverSeconds;
  if (!options.settingsDirectory && !options.freshSettings)
    options.settingsDirectory = DefaultSettingsDirectory();
  options.progress = false;
  Status outputs = CheckVisitOutputs(options, {});
  if (!outputs) return Fail(outputs.error());

  // Someone is watching the log as it happens, through a pipe perhaps.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  GpsdLocationDevice location(*address, NoteOnStandardError);
  location.LimitAccuracy(options.device.location.maxAccuracyMeters);
  StopSignals signals;
  TypedLines typed(STDIN_FILENO);
  RealTimePacer pacer(options.framesPerSecond);
  // The fixes as they arrive, for the map: a live walk is known only once it has been walked.
  Walk walked;
  VisitHooks hooks;
  hooks.location = &location;
  hooks.beforeFrame = [&](Engine& engine, SimDevice& device) {
    pacer.WaitForFrame(engine.frameCount());
    RecordFix(location.LastFix(), engine.time(), walked);
    for (const TypedLine& line : typed.Take()) {
      const PressTarget* target = line.cut ? nullptr : FindPressTarget(line.text);
      if (target) {
        device.PressNow(*target);
      } else {
        std::string shown = QuotedForTerminal(line.cut ? line.text + "..." : line.text);
        NoteOnStandardError("typed " + shown + " is not a button; one of " + PressNames());
      }
    }
  };
  hooks.stopRequested = [&signals] { return signals.requested(); };

  Result<VisitSummary> summary = RunVisit(Walk{}, options, stdout, stderr, hooks);
  if (!summary) return Fail(summary.error());
  Track track;
  track.name = "Live walk";
  track.source = "gpsd at " + arguments.gpsd;
  for (const WalkPoint& fix : walked.truePath) {
    TrackPoint point;
    point.latitude = fix.latitude;
    point.longitude = fix.longitude;
    point.time = fix.timestamp;
    track.points.push_back(point);
  }
  walked.fixes = walked.truePath;
  return FinishVisit(track, walked, options, *summary);
}

}  // namespace sitewalk
