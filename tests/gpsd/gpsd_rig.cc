/*
 * Gives the gpsd tests their surroundings: a real gpsd process fed with NMEA sentences over UDP, a
 * scripted server that speaks as gpsd does, and child processes whose output can be read while
 * they run. Everything stays on the loopback interface, on ports the kernel picks. The servers,
 * feeds and children work beside the test, so tests poll for a result with Eventually. Threads are
 * stopped by a flag and then joined, processes by a signal and then reaped.
 */
#include "gpsd_rig.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "hosts/gpsd/gpsd_address.h"
#include "hosts/gpsd/gpsd_probe.h"

// POSIX leaves it to the program to declare this variable; Spawn passes it on so that the child
// inherits the environment.
extern char** environ;

namespace sitewalk::testing {
namespace {

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// argv[0] has to be a path, since posix_spawn does not search PATH. The call returns its error
// number directly, and any failure becomes a pid of -1.
pid_t Spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int error = posix_spawn(&pid, args[0], actions, nullptr, args.data(), environ);
  EXPECT_EQ(error, 0) << "cannot start " << argv[0];
  return error == 0 ? pid : -1;
}

// Follows the shell's convention for a death by signal: SIGTERM, number 15, reads as 143.
int ExitStatus(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// "ddmm.mmmmm" or "dddmm.mmmmm" and the hemisphere.
std::string Angle(double degrees, int width, char positive, char negative) {
  // For example, 44.50473 with width 2 has 0.50473 * 60 = 30.2838 minutes and becomes
  // "4430.28380,N".
  double magnitude = std::fabs(degrees);
  int whole = static_cast<int>(magnitude);
  return fmt::format("{:0{}d}{:08.5f},{}", whole, width, (magnitude - whole) * 60.0,
                     degrees < 0 ? negative : positive);
}

// The checksum is the XOR of the characters between "$" and "*", written as two hex digits.
std::string Sentence(const std::string& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return fmt::format("${}*{:02X}\r\n", body, sum);
}

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string GpsdProgram() {
  std::string program = SITEWALK_GPSD_PROGRAM;
  return access(program.c_str(), X_OK) == 0 ? program : "";
}

// Binding to port 0 makes the kernel choose, and getsockname tells what it chose. The socket type
// matters because TCP and UDP ports are numbered separately.
int FreeLoopbackPort(int type) {
  int fd = socket(AF_INET, type, 0);
  sockaddr_in address = Loopback(0);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

void GpsdDaemon::Start() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gpsd complains on standard error about the system bus it cannot reach here.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // -N keeps gpsd in the foreground, so pid_ is the daemon itself and Stop can signal and reap it.
  // -n makes it read the feed before a client asks.
  pid_ = Spawn({GpsdProgram(), "-N", "-n", "-S", std::to_string(port_),
                fmt::format("udp://127.0.0.1:{}", feedPort_)},
               &actions);
  posix_spawn_file_actions_destroy(&actions);
  GpsdAddress address{"127.0.0.1", std::to_string(port_)};
  // A started process is not yet listening, so Start returns only once a probe gets an answer.
  ASSERT_TRUE(Eventually([&] { return ProbeGpsd(address, std::chrono::milliseconds(200)).ok(); }))
      << "gpsd does not answer on port " << port_;
}

// Waits for the process to end, so the same port can be used by a later Start. Resetting pid_
// makes a second Stop do nothing.
void GpsdDaemon::Stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

FakeGpsd::FakeGpsd(Handler handler) : handler_(std::move(handler)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 8);
  socklen_t size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // The socket listens and port_ is set before the thread starts, because Serve uses the listener
  // at once.
  server_ = std::thread([this] { Serve(); });
  // The id is written by the new thread itself; waiting for it lets a caller tell this thread from
  // others as soon as the constructor returns.
  Eventually([this] { return threadId_ != 0; });
}

FakeGpsd::~FakeGpsd() {
  // The flag has to come first, or the join would wait for ever; the listener is closed last
  // because Serve polls it until then.
  stopping_ = true;
  server_.join();
  close(listener_);
}

// MSG_NOSIGNAL turns a write to a closed peer into a false result instead of a SIGPIPE that would
// end the test program. A partial send counts as failure too.
bool FakeGpsd::Send(int fd, const std::string& text) {
  return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Silence for the whole timeout means the peer is still there. Arriving data ends the wait early,
// is thrown away and also gives false.
bool FakeGpsd::PeerClosed(int fd, std::chrono::milliseconds timeout) {
  pollfd peer{fd, POLLIN, 0};
  if (poll(&peer, 1, static_cast<int>(timeout.count())) <= 0) return false;
  // A peer that closed with data unread resets the connection instead.
  char buffer[512];
  return recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}

// Connections are served one at a time, on this thread, and each lasts as long as its handler
// runs. A handler that loops must therefore watch the flag it is given, or the destructor cannot
// finish. The 20 ms poll is what lets an idle server notice the flag.
void FakeGpsd::Serve() {
  threadId_ = gettid();
  while (!stopping_) {
    pollfd listener{listener_, POLLIN, 0};
    if (poll(&listener, 1, 20) <= 0) continue;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (Send(fd,
             "{\"class\":\"VERSION\",\"release\":\"3.22\",\"rev\":\"3.22\","
             "\"proto_major\":3,\"proto_minor\":14}\r\n")) {
      handler_(fd, stopping_);
    }
    close(fd);
  }
}

std::string TpvMessage(double latitude, double longitude, const std::string& time) {
  return fmt::format(
      "{{\"class\":\"TPV\",\"device\":\"udp://127.0.0.1:5000\",\"mode\":3,\"time\":\"{}\","
      "\"lat\":{:.7f},\"lon\":{:.7f},\"altMSL\":50.0,\"eph\":5.0}}\r\n",
      time, latitude, longitude);
}

std::vector<char> OtherThreadStates(const std::vector<pid_t>& known) {
  std::vector<char> states;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return states;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    pid_t id = std::atoi(entry->d_name);
    if (std::find(known.begin(), known.end(), id) != known.end()) continue;
    // "pid (name) S ...": the state follows the name, which may hold blanks of its own.
    std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
    std::string line((std::istreambuf_iterator<char>(stat)), {});
    // The search runs from the end because the name may itself contain a bracket. In "7 (a) b) S"
    // the last one is followed by a blank and then the state, hence the 2. A thread that has just
    // ended gives an empty line and is left out.
    size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size()) states.push_back(line[close + 2]);
  }
  closedir(tasks);
  return states;
}

std::string NmeaSentences(const NmeaPoint& point) {
  std::time_t seconds = point.time;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::string time = fmt::format("{:02d}{:02d}{:02d}.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
  // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 124 is written as "24".
  std::string date =
      fmt::format("{:02d}{:02d}{:02d}", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
  std::string latitude = Angle(point.latitude, 2, 'N', 'S');
  std::string longitude = Angle(point.longitude, 3, 'E', 'W');
  // RMC carries the date but no altitude, GGA the altitude but no date. Both bear the same time,
  // so they describe one fix.
  return Sentence(fmt::format("GPRMC,{},A,{},{},0.0,0.0,{},,,A", time, latitude, longitude, date)) +
         Sentence(fmt::format("GPGGA,{},{},{},1,08,0.9,{:.1f},M,45.0,M,,", time, latitude,
                              longitude, point.altitude));
}

// The thread starts within the initialiser list and reads the other fields at once, so they must
// be declared before sender_ in the class. The walk needs at least one point.
NmeaFeed::NmeaFeed(int port, std::vector<NmeaPoint> walk, std::chrono::milliseconds interval)
    : port_(port), walk_(std::move(walk)), interval_(interval), sender_([this] { Send(); }) {}

NmeaFeed::~NmeaFeed() {
  stopping_ = true;
  sender_.join();
}

void NmeaFeed::Send() {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in gpsd = Loopback(port_);
  size_t next = 0;
  while (!stopping_) {
    // gpsd reads each datagram as a piece of its serial stream.
    std::string sentences = NmeaSentences(walk_[next]);
    sendto(fd, sentences.data(), sentences.size(), 0, reinterpret_cast<sockaddr*>(&gpsd),
           sizeof gpsd);
    // Until release the first point is sent again and again, so gpsd still gets it if an early
    // datagram is lost. After that each interval moves one point on, and the last point repeats
    // until the feed is destroyed.
    if (released_ && next + 1 < walk_.size()) ++next;
    std::this_thread::sleep_for(interval_);
  }
  close(fd);
}

bool Eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    // The condition gets one more look after the deadline, as it may have come true during the
    // last sleep.
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/sitewalk-child-XXXXXX";
  directory_ = mkdtemp(pattern);
  int pipeEnds[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
  // open and never see its end. The copy that dup2 makes on standard input does not inherit the
  // flag.
  pipe2(pipeEnds, O_CLOEXEC);
  input_ = pipeEnds[1];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  // Output goes to files because a pipe nobody reads would fill up and block the child.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (directory_ + "/out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (directory_ + "/err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_ = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
}

ChildProcess::~ChildProcess() {
  if (input_ >= 0) close(input_);
  // A status_ of 0 or more means Wait has already reaped the child, and its pid may by now belong
  // to another process.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink((directory_ + "/out").c_str());
  unlink((directory_ + "/err").c_str());
  // rmdir removes only an empty directory, so both files have to go first.
  rmdir(directory_.c_str());
}

void ChildProcess::Type(const std::string& line) {
  std::string text = line + "\n";
  ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

void ChildProcess::Signal(int signal) {
  kill(pid_, signal);
}

// A child can be reaped only once, so the first call keeps the status and later calls return it.
int ChildProcess::Wait() {
  if (status_ < 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = ExitStatus(status);
  }
  return status_;
}

std::vector<std::string> ChildProcess::OutputLines() const {
  return LinesOf(directory_ + "/out");
}

std::vector<std::string> ChildProcess::ErrorLines() const {
  return LinesOf(directory_ + "/err");
}

// Each try reads the whole file again and compares complete lines, so a line printed before the
// call counts as well.
bool ChildProcess::PrintsLine(const std::string& line) const {
  return Eventually([&] {
    for (const std::string& printed : OutputLines()) {
      if (printed == line) return true;
    }
    return false;
  });
}

}  // namespace sitewalk::testing
