#pragma once
// The manager that makes the sites through which dialogs host embedded
// controls. The window layer keeps the one the application enabled
// (Application::EnableControlContainer); none of the program's dialogs hosts
// an embedded control, so the layer never calls it. No Qt here.
namespace platform::win {

class ControlContainerManager {
 public:
  virtual ~ControlContainerManager() = default;
};

}  // namespace platform::win
