#include "hosts/gpsd/gpsd_location_device.h"

#include <fcntl.h>
#include <gps.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "hosts/gpsd/gpsd_fix.h"
#include "hosts/gpsd/gpsd_probe.h"

namespace sitewalk {
namespace {

// How often the stream thread looks up from a quiet connection to see whether the device is going.
constexpr int kQuietWaitMilliseconds = 100;
// Room for one JSON message as gpsd sends it; a longer one is cut, and only its class is read.
constexpr int kMessageBytes = 8192;

double Seconds(const timespec& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// The report a TPV message left in `data`; fields the message did not set stay unset.
GpsdReport ReportOf(const gps_data_t& data) {
  const gps_fix_t& fix = data.fix;
  GpsdReport report;
  if (data.set & MODE_SET) report.mode = fix.mode;
  if (data.set & TIME_SET) report.time = Seconds(fix.time);
  if (data.set & LATLON_SET) {
    report.latitude = fix.latitude;
    report.longitude = fix.longitude;
  }
  report.altitudeMsl = fix.altMSL;
  report.altitudeHae = fix.altHAE;
  report.eph = fix.eph;
  report.epx = fix.epx;
  report.epy = fix.epy;
  report.epv = fix.epv;
  return report;
}

// Signals are for the app's thread: a stream thread must not take its Ctrl-C, nor die of the
// SIGPIPE that a goodbye written to a gpsd that has gone raises.
void BlockSignalsOnThisThread() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace

// One connection to gpsd, watching its JSON reports.
class GpsdLocationDevice::Session {
 public:
  enum class Next { kQuiet, kReport, kLost };

  ~Session() {
    if (!open_) return;
    gps_stream(&data_, WATCH_DISABLE, nullptr);
    gps_close(&data_);
  }

  // sitewalk::Status in full: the device's Status() hides the type here.
  sitewalk::Status Open(const GpsdAddress& address) {
    if (gps_open(address.host.c_str(), address.port.c_str(), &data_) != 0) {
      return sitewalk::Status::Error(gps_errstr(errno));
    }
    open_ = true;
    if (gps_stream(&data_, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
      return sitewalk::Status::Error(gps_errstr(errno));
    }
    // The library's read must come back at once when nothing whole is in its buffer.
    int flags = fcntl(data_.gps_fd, F_GETFL);
    if (flags < 0 || fcntl(data_.gps_fd, F_SETFL, flags | O_NONBLOCK) != 0) {
      return sitewalk::Status::Error(std::strerror(errno));
    }
    return sitewalk::Status();
  }

  // Waits a little for the next message; a position report is left in `report`.
  Next Read(GpsdReport& report) {
    // The library's own wait answers at once while it holds part of a line, which would spin
    // this thread until the rest comes: the socket is waited on here instead, and the library
    // asked only when it may have a whole message or the socket has news.
    if (!mayHoldMessage_) {
      pollfd socket{data_.gps_fd, POLLIN, 0};
      int ready = poll(&socket, 1, kQuietWaitMilliseconds);
      if (ready == 0 || (ready < 0 && errno == EINTR)) return Next::kQuiet;
      if (ready < 0 || Closed()) return Next::kLost;
    }
    message_[0] = '\0';
    int got = gps_read(&data_, message_, sizeof message_);
    if (got < 0) return Next::kLost;
    // A message read may have come with more behind it in the library's buffer.
    mayHoldMessage_ = got > 0;
    if (got == 0) return Next::kQuiet;
    // Other messages (sky view, devices, versions) leave the last fix in `data_` as it was.
    if (std::string_view(message_).find("\"class\":\"TPV\"") == std::string_view::npos) {
      return Next::kQuiet;
    }
    report = ReportOf(data_);
    return Next::kReport;
  }

 private:
  // Whether gpsd has closed its end: a library that holds part of a line answers "nothing yet"
  // for ever once it has.
  bool Closed() {
    char byte;
    ssize_t got = recv(data_.gps_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
  }

  gps_data_t data_{};
  bool open_ = false;
  bool mayHoldMessage_ = false;
  char message_[kMessageBytes];
};

GpsdLocationDevice::GpsdLocationDevice(GpsdAddress address, NoteSink note, GpsdTimings timings)
    : address_(std::move(address)), note_(std::move(note)), timings_(timings) {}

GpsdLocationDevice::~GpsdLocationDevice() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (stream_.joinable()) stream_.join();
}

bool GpsdLocationDevice::IsEnabledByUser() const {
  sitewalk::Status probe = ProbeGpsd(address_, timings_.answerTimeout);
  if (!probe && answered_) {
    Note("gpsd at " + FormatGpsdAddress(address_) + " does not answer (" + probe.error() +
         "): location reads as switched off");
  }
  answered_ = probe.ok();
  return answered_;
}

void GpsdLocationDevice::EnableCompass(bool enabled) {
  std::lock_guard lock(mutex_);
  compassEnabled_ = enabled;
}

bool GpsdLocationDevice::compassEnabled() const {
  std::lock_guard lock(mutex_);
  return compassEnabled_;
}

void GpsdLocationDevice::Start(float, float) {
  std::lock_guard lock(mutex_);
  if (started_) return;
  started_ = true;
  stream_ = std::thread([this] { Stream(); });
}

LocationStatus GpsdLocationDevice::Status() const {
  std::lock_guard lock(mutex_);
  if (!started_) return LocationStatus::kStopped;
  if (haveFix_) return LocationStatus::kRunning;
  return link_ == Link::kUnreachable ? LocationStatus::kFailed : LocationStatus::kInitializing;
}

LocationFix GpsdLocationDevice::LastFix() const {
  std::lock_guard lock(mutex_);
  return fix_;
}

void GpsdLocationDevice::Keep(const LocationFix& fix) {
  if (!TakesFix(fix, maxAccuracyMeters_)) return;
  std::lock_guard lock(mutex_);
  fix_ = fix;
  haveFix_ = true;
}

void GpsdLocationDevice::SetLink(Link link) {
  std::lock_guard lock(mutex_);
  link_ = link;
}

bool GpsdLocationDevice::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void GpsdLocationDevice::Note(std::string_view text) const {
  std::lock_guard lock(noteMutex_);
  if (note_) note_(text);
}

void GpsdLocationDevice::Stream() {
  BlockSignalsOnThisThread();
  const std::string where = FormatGpsdAddress(address_);
  // Whether the user has been told that the connection is not there, and not yet that it is back.
  bool told = false;
  while (!stopping()) {
    Session session;
    // The probe bounds the time an unreachable host can hold the thread; the library's own
    // connect would wait for the system's TCP timeout.
    sitewalk::Status probe = ProbeGpsd(address_, timings_.answerTimeout);
    sitewalk::Status connected = probe ? session.Open(address_) : probe;
    if (connected) {
      SetLink(Link::kConnected);
      // A connection counts as back once a position report comes through it; one dropped
      // before that is part of the same outage.
      bool back = !told;
      auto reported = [&] {
        if (back) return;
        back = true;
        told = false;
        Note("connected to gpsd at " + where + " again");
      };
      if (!StreamSession(session, reported) && !told) {
        Note("lost the connection to gpsd at " + where + "; keeping the last fix and retrying");
        told = true;
      }
    } else if (!told) {
      Note("cannot reach gpsd at " + where + " (" + connected.error() + "); retrying");
      told = true;
    }
    if (stopping()) break;
    SetLink(Link::kUnreachable);
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, timings_.retryInterval, [this] { return stopping_; });
  }
}

bool GpsdLocationDevice::StreamSession(Session& session, const std::function<void()>& reported) {
  GpsdReport report;
  while (!stopping()) {
    switch (session.Read(report)) {
      case Session::Next::kQuiet:
        break;
      case Session::Next::kReport:
        reported();
        if (std::optional<LocationFix> fix = UsableFix(report)) Keep(*fix);
        break;
      case Session::Next::kLost:
        return false;
    }
  }
  return true;
}

}  // namespace sitewalk
