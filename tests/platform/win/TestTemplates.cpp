// The dialog templates the window layer's tests build their dialogs from:
// one with every control kind (102) and an empty one (176), registered
// before any test runs.
#include <array>

#include "platform/win/DialogTemplate.h"

namespace {

using namespace platform::win;

constexpr std::uint32_t kPushButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr std::uint32_t kOwnerDrawButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr std::uint32_t kStatic = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr std::uint32_t kGroupStatic = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;

constexpr std::array<ControlTemplate, 17> kMainDialogControls = {{
    {1002, ControlClass::Button, kPushButton, {130, 169, 72, 15}, u"浏览"},
    {1001, ControlClass::Edit, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT, {75, 265, 260, 14}, u""},
    {1003, ControlClass::Button, kPushButton, {130, 118, 72, 15}, u"开始下载"},
    {1004, ControlClass::Progress, WS_CHILD | WS_BORDER | PBS_SMOOTH, {73, 302, 263, 12}, u""},
    {1006, ControlClass::Static, kStatic, {222, 320, 42, 11}, u""},
    {1007, ControlClass::Static, kStatic, {279, 319, 58, 8}, u""},
    {1008, ControlClass::Button, kPushButton, {306, 139, 72, 15}, u"暂停/继续下载"},
    {1011, ControlClass::Button, kOwnerDrawButton, {470, 4, 12, 10}, u"min"},
    {1012, ControlClass::Button, kOwnerDrawButton, {484, 4, 11, 10}, u"exit"},
    {1009, ControlClass::Static, kStatic, {68, 321, 33, 8}, u""},
    {1014, ControlClass::Static, kStatic, {106, 321, 45, 10}, u""},
    {1000, ControlClass::Static, kStatic, {163, 319, 45, 10}, u""},
    {1010, ControlClass::Button, kPushButton, {131, 212, 72, 15}, u"安装游戏"},
    {1024, ControlClass::Static, kGroupStatic, {119, 369, 73, 8}, u""},
    {1025, ControlClass::Static, kGroupStatic, {206, 369, 8, 8}, u""},
    {1026, ControlClass::Button, kPushButton, {129, 73, 72, 15}, u"立刻下载"},
    {1027, ControlClass::Static, kGroupStatic, {79, 351, 67, 9}, u"请选择保存目录"},
}};

constexpr DialogTemplate kMainDialog{102,  WS_POPUP | WS_SYSMENU | DS_SETFONT, 0, {0, 0, 543, 456},
                                     u"宋体", 9, kMainDialogControls};

constexpr DialogTemplate kBackgroundDialog{176, WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS, 0,
                                           {0, 0, 467, 292}, u"MS Shell Dlg", 8, {}};


struct Registration {
  Registration() {
    RegisterDialogTemplate(kMainDialog);
    RegisterDialogTemplate(kBackgroundDialog);
  }
} registration;

}  // namespace
