// The skinned dialog base: the key brush for the dialog and every control
// once initialised, and a dialog that stays invisible when the window system
// lacks the colour-key function.
#include <gtest/gtest.h>

#include "app/Ctavek_BTDownloadDlg.h"
#include "app/ProgramTemplates.h"
#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "skin/LoadLayeredWindowApi.h"

namespace {

using namespace platform::win;

// This is a GdiplusDialog built from the main dialog template with no parent and none of the main
// dialog's own behaviour.
class PlainSkinnedDialog : public GdiplusDialog {
 public:
  PlainSkinnedDialog() : GdiplusDialog(app::MainDialogTemplate(), nullptr) {}
};

class GdiplusDialogTest : public ::testing::Test {
 protected:
  // Clearing the missing mark before reloading the layered-window functions restores
  // g_pfnSetLayeredWindowAttributes for the tests that follow.
  void TearDown() override {
    platform::SetWindowSystemFunctionMissing("SetLayeredWindowAttributes", false);
    LoadLayeredWindowApi();
  }
  int argc = 0;
  Application app{argc, nullptr};
};

TEST_F(GdiplusDialogTest, AnswersTheKeyBrushForItselfAndEveryControlOnceInitialised) {
  PlainSkinnedDialog dialog;
  // Before Create, OnCtlColor answers the default brush.
  EXPECT_EQ(dialog.OnCtlColor(&dialog).brush.kind, Brush::Kind::Default);  // before initialisation
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_TRUE(dialog.HasLayeredStyle());
  EXPECT_EQ(dialog.ColourKey(), std::optional<std::uint32_t>(kColourKey));
  EXPECT_FALSE(dialog.IsShowingNothing());
  for (Window* window : {static_cast<Window*>(&dialog), static_cast<Window*>(dialog.GetDlgItem(Ctavek_BTDownloadDlg::kExitId)),
                         static_cast<Window*>(dialog.GetDlgItem(Ctavek_BTDownloadDlg::kCaptionId))}) {
    // After Create, the dialog itself and two of its controls all get the same solid brush.
    EXPECT_EQ(dialog.OnCtlColor(window).brush, Brush::Solid(0x00FF00FF));
  }
}

TEST_F(GdiplusDialogTest, WithoutTheColourKeyFunctionTheDialogShowsNothing) {
  platform::SetWindowSystemFunctionMissing("SetLayeredWindowAttributes", true);
  LoadLayeredWindowApi();
  // When the window system lacks the function, LoadLayeredWindowApi leaves the pointer null.
  ASSERT_EQ(g_pfnSetLayeredWindowAttributes, nullptr);
  PlainSkinnedDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_TRUE(dialog.HasLayeredStyle());
  // The layered style is still set, but with no colour key applied the dialog reports that it
  // shows nothing.
  EXPECT_FALSE(dialog.ColourKey().has_value());
  EXPECT_TRUE(dialog.IsShowingNothing());
}

// With no owner, CloseDialog ends only this dialog.
TEST_F(GdiplusDialogTest, CloseDialogWithoutAnOwnerEndsOnlyItself) {
  PlainSkinnedDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.CloseDialog();
  EXPECT_TRUE(dialog.IsEnded());
  dialog.CloseDialog();  // a second time changes nothing
  EXPECT_TRUE(dialog.IsEnded());
}

}  // namespace
