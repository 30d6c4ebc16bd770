#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "hosts/gpsd/gpsd_address.h"
#include "platform/location.h"
#include "platform/note_sink.h"

namespace sitewalk {

// How patient the device is with gpsd.
struct GpsdTimings {
  std::chrono::milliseconds answerTimeout{1000};  // for gpsd's greeting, per attempt
  std::chrono::milliseconds retryInterval{1000};  // between two attempts to reach it
};

// The device location service of a Linux host: the fixes of gpsd, streamed on a thread of the
// device's own from the first Start until the device goes. The app's thread only reads.
//
// IsEnabledByUser: whether gpsd answers at the address now, a test that blocks for at most the
// answer timeout. gpsd not answering reads as location switched off.
// Status: kStopped before Start; kRunning from the first usable fix on, for good, even while the
// connection is down (the last fix stays, as on a phone that loses its satellites); before that,
// kFailed while gpsd cannot be reached, else kInitializing.
// LastFix: the latest usable report (see UsableFix). gpsd may report one fix several times as it
// learns more of it; each later report replaces the earlier one. All zero before the first.
// A later Start changes nothing: the stream goes on.
//
// Notes for the user, one line each without a newline, go to `note`, from either thread but never
// two at once:
//   gpsd at HOST:PORT does not answer (REASON): location reads as switched off
//       when IsEnabledByUser finds it so and did not at its previous call;
//   cannot reach gpsd at HOST:PORT (REASON); retrying
//       when the first attempt after Start fails;
//   lost the connection to gpsd at HOST:PORT; keeping the last fix and retrying
//       once per outage, however many attempts then fail or connect only to be dropped;
//   connected to gpsd at HOST:PORT again
//       when, after either of the two notes before, a connection delivers a position report.
class GpsdLocationDevice : public LocationDevice {
 public:
  GpsdLocationDevice(GpsdAddress address, NoteSink note, GpsdTimings timings = {});
  // Ends the stream; waits for its thread, at most about the answer timeout.
  ~GpsdLocationDevice() override;
  GpsdLocationDevice(const GpsdLocationDevice&) = delete;
  GpsdLocationDevice& operator=(const GpsdLocationDevice&) = delete;

  bool IsEnabledByUser() const override;
  // Nothing reads the compass; the switch is only recorded.
  void EnableCompass(bool enabled) override;
  // The accuracy and distance settings are gpsd's own; they are not passed on.
  void Start(float desiredAccuracyMeters, float updateDistanceMeters) override;
  LocationStatus Status() const override;
  LocationFix LastFix() const override;
  // Fixes reported coarser than `meters` are dropped as they come (TakesFix); call before Start.
  void LimitAccuracy(std::optional<float> meters) { maxAccuracyMeters_ = meters; }

  bool compassEnabled() const;

 private:
  enum class Link { kConnecting, kConnected, kUnreachable };
  class Session;

  // The stream thread: connects, reads reports, and reconnects until the device goes.
  void Stream();
  // Reads reports until the connection ends or the device goes, calling `reported` at each
  // position report; false when the connection ended.
  bool StreamSession(Session& session, const std::function<void()>& reported);
  void Keep(const LocationFix& fix);
  void SetLink(Link link);
  bool stopping() const;
  void Note(std::string_view text) const;

  const GpsdAddress address_;
  const NoteSink note_;
  const GpsdTimings timings_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool started_ = false;
  bool stopping_ = false;
  bool haveFix_ = false;
  bool compassEnabled_ = false;
  Link link_ = Link::kConnecting;
  LocationFix fix_;
  std::optional<float> maxAccuracyMeters_;
  // What the previous IsEnabledByUser found; only the app's thread calls it.
  mutable bool answered_ = true;

  mutable std::mutex noteMutex_;
  std::thread stream_;
};

}  // namespace sitewalk
