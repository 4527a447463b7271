#pragma once
// The control-container manager whose sites customise hosted browser
// controls (CCustomControlSite). UI thread only.
#include <memory>

#include "platform/win/ControlContainerManager.h"
#include "skin/CCustomControlSite.h"

class CCustomOccManager final : public platform::win::ControlContainerManager {
 public:
  // A new site for a control of container; nullptr when it cannot be
  // allocated.
  std::unique_ptr<CCustomControlSite> CreateSite(platform::win::Window* container);
};
