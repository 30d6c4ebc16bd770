/*
 * Queries the device once at start for plane and raycast descriptors, and unlocks a button when
 * both lists have entries.
 */
#include "ar_session/check_ar_features.h"

#include <vector>

#include "engine/engine.h"
#include "platform/ar_device.h"
#include "platform/host.h"

namespace sitewalk {

void CheckARFeatures::OnStart() {
  mLogger = CreateTaggedLogger();
  mLogger->Log(kTAG, " Start");
  ArDevice& ar = engine().host().ar();
  std::vector<ArFeatureDescriptor> planeDescriptors;
  ar.GetFeatureDescriptors(ArFeature::kPlaneDetection, planeDescriptors);
  std::vector<ArFeatureDescriptor> raycastDescriptors;
  ar.GetFeatureDescriptors(ArFeature::kRaycast, raycastDescriptors);
  if (planeDescriptors.empty() || raycastDescriptors.empty()) return;
  mLogger->Log(kTAG, "Check features: plane and raycast enabled!!");
  // The reference may yield no button; the check then ends with just the log line above.
  if (Button* button = m_DbgAR.get()) button->set_interactable(true);
}

}  // namespace sitewalk
