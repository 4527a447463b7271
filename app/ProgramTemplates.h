#pragma once
// The program's dialog templates: 102, the main dialog, and 176, the
// background window that carries it.
#include "platform/win/DialogTemplate.h"

namespace app {

inline constexpr int kMainDialogTemplateId = 102;
inline constexpr int kBackgroundDialogTemplateId = 176;

const platform::win::DialogTemplate& MainDialogTemplate();
const platform::win::DialogTemplate& BackgroundDialogTemplate();

// Makes both findable by identifier (platform::win::FindDialogTemplate). UI
// thread, at start-up; calling it again changes nothing.
void RegisterProgramTemplates();

}  // namespace app
