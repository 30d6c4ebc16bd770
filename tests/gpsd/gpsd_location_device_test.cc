#include "hosts/gpsd/gpsd_location_device.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gpsd_rig.h"
#include "hosts/gpsd/gpsd_fix.h"

namespace sitewalk {
namespace {

using ::sitewalk::testing::Eventually;
using ::sitewalk::testing::FakeGpsd;
using ::sitewalk::testing::FreeLoopbackPort;
using ::sitewalk::testing::GpsdDaemon;
using ::sitewalk::testing::GpsdProgram;
using ::sitewalk::testing::NmeaFeed;
using ::sitewalk::testing::NmeaPoint;
using ::sitewalk::testing::NoteLog;
using ::sitewalk::testing::OtherThreadStates;
using ::sitewalk::testing::TpvMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int64_t kWalkStart = 1714564801;  // 2024-05-01 12:00:01 UTC
// Site Medusa, then three steps north, all inside its zone.
const std::vector<NmeaPoint> kWalk = {
    {44.50473, 11.290804, 50, kWalkStart},
    {44.50474, 11.290804, 50.5, kWalkStart + 1},
    {44.50475, 11.290804, 51, kWalkStart + 2},
    {44.50476, 11.290804, 51.5, kWalkStart + 3},
};

// Quick retries, so that a reconnection shows within a test's time.
constexpr GpsdTimings kQuick{std::chrono::milliseconds(300), std::chrono::milliseconds(200)};

GpsdAddress Loopback(int port) {
  return {"127.0.0.1", std::to_string(port)};
}

class GpsdDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GpsdProgram().empty()) GTEST_SKIP() << "no gpsd program";
    ASSERT_NO_FATAL_FAILURE(gpsd_.Start());
  }

  GpsdDaemon gpsd_{FreeLoopbackPort(SOCK_STREAM), FreeLoopbackPort(SOCK_DGRAM)};
  NoteLog notes_;
  GpsdLocationDevice device_{Loopback(gpsd_.port()), notes_.Sink(), kQuick};
};

TEST_F(GpsdDeviceTest, InitialisesUntilTheFirstFixThenFollowsTheWalk) {
  EXPECT_EQ(device_.Status(), LocationStatus::kStopped);
  ASSERT_TRUE(device_.IsEnabledByUser());
  device_.Start(5.0f, 0.1f);
  EXPECT_EQ(device_.Status(), LocationStatus::kInitializing);
  // Time for the stream to connect, so that it sees the receiver's very first report.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(device_.Status(), LocationStatus::kInitializing);

  NmeaFeed feed(gpsd_.feedPort(), kWalk);
  // gpsd first reports the fix from the RMC alone, without altitude, then the same fix again with
  // the GGA's: the later report stands.
  ASSERT_TRUE(Eventually([&] { return device_.LastFix().altitude == 50; }));
  LocationFix first = device_.LastFix();
  EXPECT_EQ(device_.Status(), LocationStatus::kRunning);
  EXPECT_EQ(first.latitude, 44.50473f);
  EXPECT_EQ(first.longitude, 11.290804f);
  EXPECT_EQ(first.timestamp, kWalkStart);
  // gpsd makes a horizontal estimate of its own from the HDOP; it has none for the vertical.
  EXPECT_TRUE(std::isfinite(first.horizontalAccuracy) && first.horizontalAccuracy > 0);
  EXPECT_EQ(first.verticalAccuracy, kUnknownVerticalAccuracy);

  feed.Release();
  ASSERT_TRUE(Eventually([&] { return device_.LastFix().timestamp == kWalkStart + 3; }));
  EXPECT_EQ(device_.LastFix().latitude, 44.50476f);
  EXPECT_EQ(device_.LastFix().altitude, 51.5f);
  EXPECT_THAT(notes_.Notes(), IsEmpty());
}

TEST_F(GpsdDeviceTest, KeepsTheLastFixWhileGpsdIsGoneAndReconnects) {
  std::string where = "127.0.0.1:" + std::to_string(gpsd_.port());
  {
    NmeaFeed feed(gpsd_.feedPort(), kWalk);
    device_.Start(5.0f, 0.1f);
    ASSERT_TRUE(Eventually([&] { return device_.LastFix().altitude == 50; }));
  }
  LocationFix kept = device_.LastFix();

  gpsd_.Stop();
  const std::string lost =
      "lost the connection to gpsd at " + where + "; keeping the last fix and retrying";
  ASSERT_TRUE(Eventually([&] { return !notes_.Notes().empty(); }));
  // Several attempts fail meanwhile; the user hears of the loss once.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_THAT(notes_.Notes(), ElementsAre(lost));
  EXPECT_EQ(device_.Status(), LocationStatus::kRunning);
  EXPECT_EQ(device_.LastFix().timestamp, kept.timestamp);
  EXPECT_EQ(device_.LastFix().latitude, kept.latitude);

  ASSERT_NO_FATAL_FAILURE(gpsd_.Start());
  NmeaFeed later(gpsd_.feedPort(), {kWalk.back()});
  ASSERT_TRUE(Eventually([&] { return device_.LastFix().timestamp == kWalk.back().time; }));
  EXPECT_EQ(device_.LastFix().latitude, 44.50476f);
  EXPECT_THAT(notes_.Notes(), ElementsAre(lost, "connected to gpsd at " + where + " again"));
}

// A listening socket that never accepts: the kernel completes the connection, nobody speaks.
class SilentListener {
 public:
  SilentListener() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST(GpsdDeviceWithoutGpsd, ReadsAsLocationOffAndFailsToStart) {
  SilentListener silent;
  const struct {
    const char* name;
    int port;
    const char* reason;
  } kCases[] = {
      {"nothing listens", FreeLoopbackPort(SOCK_STREAM), "Connection refused"},
      {"nobody speaks", silent.port(), "no answer within 0.3 s"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string where = "127.0.0.1:" + std::to_string(c.port);
    NoteLog notes;
    GpsdLocationDevice device(Loopback(c.port), notes.Sink(), kQuick);
    EXPECT_FALSE(device.IsEnabledByUser());
    EXPECT_FALSE(device.IsEnabledByUser());
    EXPECT_THAT(notes.Notes(), ElementsAre("gpsd at " + where + " does not answer (" + c.reason +
                                           "): location reads as switched off"));

    device.Start(5.0f, 0.1f);
    ASSERT_TRUE(Eventually([&] { return device.Status() == LocationStatus::kFailed; }));
    // Retries go on quietly.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(notes.Notes().size(), 2u);
    EXPECT_EQ(notes.Notes().back(),
              "cannot reach gpsd at " + where + " (" + c.reason + "); retrying");
    EXPECT_EQ(device.LastFix().latitude, 0);
    EXPECT_EQ(device.LastFix().timestamp, 0);
  }
}

// The probe of the device reads gpsd's greeting and hangs up; the stream's own connections stay
// and ask for reports.
bool IsProbe(int fd) {
  return FakeGpsd::PeerClosed(fd, std::chrono::milliseconds(200));
}

void Hold(int fd, const std::atomic<bool>& stopping) {
  while (!stopping && !FakeGpsd::PeerClosed(fd, std::chrono::milliseconds(20))) {
  }
}

const std::string kTpv = TpvMessage(44.50473, 11.290804, "2024-05-01T12:00:01.000Z");
// The start of kTpv, up to where JSON allows blanks.
const std::string kTpvStart = kTpv.substr(0, kTpv.find(',', 2));

TEST(GpsdDeviceOnAFlappingGpsd, SaysOncePerOutageThatItIsLostAndOnceThatItIsBack) {
  std::atomic<bool> report = false;
  FakeGpsd gpsd([&](int fd, const std::atomic<bool>&) {
    if (IsProbe(fd)) return;
    // Dropped at once unless the test asks for one report; then dropped a little later.
    if (report.exchange(false) && FakeGpsd::Send(fd, kTpv)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
  std::string where = "127.0.0.1:" + std::to_string(gpsd.port());
  const std::string lost =
      "lost the connection to gpsd at " + where + "; keeping the last fix and retrying";
  const std::string back = "connected to gpsd at " + where + " again";
  NoteLog notes;
  GpsdLocationDevice device(Loopback(gpsd.port()), notes.Sink(), kQuick);
  device.Start(5.0f, 0.1f);
  ASSERT_TRUE(Eventually([&] { return !notes.Notes().empty(); }));
  // Each retry connects and is dropped again.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_THAT(notes.Notes(), ElementsAre(lost));

  report = true;
  ASSERT_TRUE(Eventually([&] { return device.LastFix().latitude == 44.50473f; }));
  ASSERT_TRUE(Eventually([&] { return notes.Notes().size() == 3; }));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_THAT(notes.Notes(), ElementsAre(lost, back, lost));
}

TEST(GpsdDeviceOnASlowGpsd, WaitsForTheRestOfALineWithoutSpinning) {
  std::atomic<bool> dripping = false;
  std::atomic<bool> finish = false;
  FakeGpsd gpsd([&](int fd, const std::atomic<bool>& stopping) {
    if (IsProbe(fd)) return;
    FakeGpsd::Send(fd, kTpvStart);
    dripping = true;
    // A blank every 10 ms keeps the line going.
    while (!stopping && !finish && FakeGpsd::Send(fd, " ")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FakeGpsd::Send(fd, kTpv.substr(kTpvStart.size()));
    Hold(fd, stopping);
  });
  NoteLog notes;
  GpsdLocationDevice device(Loopback(gpsd.port()), notes.Sink(), kQuick);
  device.Start(5.0f, 0.1f);
  ASSERT_TRUE(Eventually([&] { return dripping.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  // The device's stream thread is the one thread besides the test's and the server's; a thread
  // that waits sleeps, one that spins is always found running.
  int running = 0;
  int samples = 0;
  for (int i = 0; i < 50; ++i) {
    for (char state : OtherThreadStates({gettid(), gpsd.threadId()})) {
      ++samples;
      running += state == 'R';
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(samples, 50);
  EXPECT_LT(running, 10) << "the stream thread was running at " << running << " of 50 looks";

  finish = true;
  ASSERT_TRUE(Eventually([&] { return device.LastFix().latitude == 44.50473f; }));
  EXPECT_THAT(notes.Notes(), IsEmpty());
}

TEST(GpsdDeviceOnASlowGpsd, AConnectionClosedInTheMiddleOfALineIsLost) {
  FakeGpsd gpsd([&](int fd, const std::atomic<bool>&) {
    if (!IsProbe(fd)) FakeGpsd::Send(fd, kTpvStart);
  });
  NoteLog notes;
  GpsdLocationDevice device(Loopback(gpsd.port()), notes.Sink(), kQuick);
  device.Start(5.0f, 0.1f);
  ASSERT_TRUE(Eventually([&] { return !notes.Notes().empty(); }));
  EXPECT_EQ(notes.Notes().front(),
            "lost the connection to gpsd at 127.0.0.1:" + std::to_string(gpsd.port()) +
                "; keeping the last fix and retrying");
}

}  // namespace
}  // namespace sitewalk
