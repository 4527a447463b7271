// The program's dialog templates are findable by identifier in every test,
// as the program's start makes them.
#include "app/ProgramTemplates.h"

namespace {

struct Registration {
  Registration() { app::RegisterProgramTemplates(); }
} registration;

}  // namespace
