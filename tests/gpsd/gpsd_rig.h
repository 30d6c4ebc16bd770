#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sitewalk::testing {

// The gpsd program the build found; empty when there is none.
std::string GpsdProgram();

// A port on 127.0.0.1 that nothing listens on just now; SOCK_STREAM or SOCK_DGRAM.
int FreeLoopbackPort(int type);

// A gpsd on loopback that listens on `port` and reads NMEA from UDP `feedPort`, stopped by its
// PID when the object goes. Start fails the test when gpsd does not answer within a few seconds.
class GpsdDaemon {
 public:
  GpsdDaemon(int port, int feedPort) : port_(port), feedPort_(feedPort) {}
  ~GpsdDaemon() { Stop(); }
  GpsdDaemon(const GpsdDaemon&) = delete;
  GpsdDaemon& operator=(const GpsdDaemon&) = delete;

  void Start();
  void Stop();
  int port() const { return port_; }
  int feedPort() const { return feedPort_; }

 private:
  int port_;
  int feedPort_;
  pid_t pid_ = -1;
};

// A stand-in for gpsd on loopback that misbehaves as a test tells it: each connection gets
// gpsd's greeting, then is handed to the handler, on the server's one thread, and closed when
// the handler returns. The probe's connections count too.
class FakeGpsd {
 public:
  // What to do with one connection; `stopping` turns true when the server goes.
  using Handler = std::function<void(int fd, const std::atomic<bool>& stopping)>;

  explicit FakeGpsd(Handler handler);
  ~FakeGpsd();
  FakeGpsd(const FakeGpsd&) = delete;
  FakeGpsd& operator=(const FakeGpsd&) = delete;

  int port() const { return port_; }
  // The id of the server's thread, once it runs.
  pid_t threadId() const { return threadId_; }

  // Sends all of `text`; false once the peer has gone.
  static bool Send(int fd, const std::string& text);
  // Waits up to `timeout` for the peer to close its end; true when it has.
  static bool PeerClosed(int fd, std::chrono::milliseconds timeout);

 private:
  void Serve();

  int listener_ = -1;
  int port_ = 0;
  std::atomic<pid_t> threadId_ = 0;
  const Handler handler_;
  std::atomic<bool> stopping_ = false;
  std::thread server_;
};

// A TPV message as gpsd sends it, with its newline.
std::string TpvMessage(double latitude, double longitude, const std::string& time);

// The scheduler states ('R', 'S', ...) of this process's threads other than `known`.
std::vector<char> OtherThreadStates(const std::vector<pid_t>& known);

struct NmeaPoint {
  double latitude;   // degrees
  double longitude;  // degrees
  double altitude;   // metres above mean sea level
  int64_t time;      // seconds since the Unix epoch
};

// The RMC and GGA sentences of one fix, each with its checksum and CR LF.
std::string NmeaSentences(const NmeaPoint& point);

// A receiver on UDP: sends the first point of `walk` every `interval`, the same fix again and
// again, until Release(); then each later point once per interval; then the last one for good.
class NmeaFeed {
 public:
  NmeaFeed(int port, std::vector<NmeaPoint> walk,
           std::chrono::milliseconds interval = std::chrono::milliseconds(250));
  ~NmeaFeed();
  NmeaFeed(const NmeaFeed&) = delete;
  NmeaFeed& operator=(const NmeaFeed&) = delete;

  void Release() { released_ = true; }

 private:
  void Send();

  int port_;
  std::vector<NmeaPoint> walk_;
  std::chrono::milliseconds interval_;
  std::atomic<bool> released_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread sender_;
};

// Polls `done` every 20 ms until it holds or `timeout` has passed; what it last returned.
bool Eventually(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A program run as a child, its standard output and error collected in files, its standard input
// a pipe the test writes to.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Type(const std::string& line);
  void Signal(int signal);
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int Wait();
  // The lines written so far, without their newlines.
  std::vector<std::string> OutputLines() const;
  std::vector<std::string> ErrorLines() const;
  // Whether standard output holds `line` within a few seconds.
  bool PrintsLine(const std::string& line) const;

 private:
  std::string directory_;
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
};

// Collects the device's notes, from whichever thread writes them.
class NoteLog {
 public:
  std::function<void(std::string_view)> Sink() {
    return [this](std::string_view note) {
      std::lock_guard lock(mutex_);
      notes_.emplace_back(note);
    };
  }
  std::vector<std::string> Notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> notes_;
};

}  // namespace sitewalk::testing
