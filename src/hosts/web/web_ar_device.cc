/*
 * Answers the engine's AR calls from the capabilities fixed at construction and the state the page
 * last set, and passes session resets on to the page.
 */
#include "hosts/web/web_ar_device.h"

#include "hosts/web/page_bridge.h"

namespace sitewalk {

WebArDevice::WebArDevice(PageBridge& bridge, WebArCapabilities capabilities)
    : bridge_(bridge), capabilities_(capabilities) {
  cameraPose_.position.y = kEyeHeight;
}

bool WebArDevice::InitializeLoader() {
  return capabilities_.planeDetection || capabilities_.raycast;
}

void WebArDevice::GetFeatureDescriptors(ArFeature feature, std::vector<ArFeatureDescriptor>& out) {
  // Cleared first, so that an unsupported feature yields an empty list and not the caller's old
  // entries.
  out.clear();
  if (feature == ArFeature::kPlaneDetection && capabilities_.planeDetection) {
    out.push_back({"webxr-plane-detection"});
  } else if (feature == ArFeature::kRaycast && capabilities_.raycast) {
    out.push_back({"webxr-hit-test"});
  }
}

void WebArDevice::BeginSession() {
  ++sessionsBegun_;
}

void WebArDevice::ResetSession() {
  // Tracking starts over: the page reports planes again as the session finds them.
  trackedPlanes_ = 0;
  ++sessionResets_;
  // Comes after the count is zeroed, so a count set during this call would not be wiped.
  bridge_.ResetArSession();
}

}  // namespace sitewalk
