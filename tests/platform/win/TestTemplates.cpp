// The window layer's tests build their dialogs from the program's own
// templates (102 with every control kind, 176 empty), compiled in from app/
// and registered before any test runs.
#include "app/ProgramTemplates.h"

namespace {

struct Registration {
  Registration() { app::RegisterProgramTemplates(); }
} registration;

}  // namespace
