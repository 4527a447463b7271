/*
 * Runs the main dialog's UI-thread work: construction, control binding, layout and skin images,
 * control colours, the dispatch of clicks and posted messages, the minimised icon, and the switch
 * between the start, folder and progress screens. OnInitDialog lays the controls out, shows the
 * start screen, fills in the default folder and starts the advertisement fetch. After that, clicks
 * reach the handlers through OnCommand, and the worker's and the advertisement fetch's messages
 * arrive through OnAppMessage. The pause state (paused, pauseOwed) and checkingShown are shared
 * with the handlers, and ClearDownloadDisplay resets them when the user goes back to the folder
 * screen.
 */
#include "app/Ctavek_BTDownloadDlg.h"

#include <array>

#include "app/DefaultFolder.h"
#include "app/ProgramTemplates.h"
#include "app/ServerUrls.h"
#include "engine/DownloadEngine.h"
#include "platform/paint/Canvas.h"
#include "skin/GdiPlusResource.h"

using platform::win::Brush;
using platform::win::ControlColours;
using platform::win::Rect;
using platform::win::ShowCommand;

namespace {

// If the resource module has no icon 229, this returns a null Icon, and OnPaint then draws nothing
// when minimised.
constexpr unsigned kIconId = 229;
constexpr char16_t kPng[] = u"PNG";

// Text colours (COLORREF, red in the low byte) and the edit's brush.
constexpr std::uint32_t kStatusTextColour = 0x00FFFF00;
constexpr std::uint32_t kGoldTextColour = 0x000AD8F7;
constexpr std::uint32_t kAdTextColour = 0x00E7D38D;
constexpr std::uint32_t kEditBrushColour = 0x00182938;

// The caption of the folder screen (the template's text).
constexpr std::u16string_view kFolderCaption = u"请选择保存目录";

platform::win::Icon LoadProgramIcon() {
  const auto bytes = CurrentResourceModule().Find(kIconId, u"ICON");
  return bytes ? platform::win::Icon::Decode(*bytes) : platform::win::Icon();
}

// Shared by every dialog in the process. The first call returns 1, so the default serial 0 of an
// AdFetch never matches a dialog.
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

// These texts share one colour scheme in OnCtlColor.
bool IsStatusText(int id) {
  using D = Ctavek_BTDownloadDlg;
  return id == D::kRemainingId || id == D::kSpeedId || id == D::kSizeId || id == D::kStatusId ||
         id == D::kRemainingLabelId;
}

}  // namespace

const platform::win::DialogTemplate& Ctavek_BTDownloadDlg::Template() { return app::MainDialogTemplate(); }

// Each dialog takes its own serial here, so an advertisement result meant for an earlier dialog is
// dropped in OnAdListMessage.
Ctavek_BTDownloadDlg::Ctavek_BTDownloadDlg(platform::win::Window* parent)
    : GdiplusDialog(Template(), parent),
      pauseToggle(ToggleTorrentPause),
      adListUrl(app::kAdListUrl),
      adTimeouts{std::chrono::seconds(5), std::chrono::seconds(10), 1},
      icon(LoadProgramIcon()),
      torrentFileName(u"tavek.torrent"),
      serial(NextSerial()) {}

Ctavek_BTDownloadDlg::~Ctavek_BTDownloadDlg() { DestroyWindow(); }

void Ctavek_BTDownloadDlg::DoDataExchange() {
  BindControl(kProgressId, progressBar);
  BindControl(kStartId, startButton);
  BindControl(kMinimizeId, minimizeButton);
  BindControl(kExitId, exitButton);
  BindControl(kPauseId, pauseButton);
  BindControl(kInstallId, installButton);
  BindControl(kBrowseId, browseButton);
  BindControl(kFolderEditId, folderEdit);
  BindControl(kAdTextId, adTextStatic);
  BindControl(kAdLinkId, adLink);
  BindControl(kDownloadNowId, downloadNowButton);
  BindControl(kStatusId, statusStatic);
  BindControl(kRemainingLabelId, remainingLabelStatic);
  BindControl(kRemainingId, remainingStatic);
  BindControl(kSizeId, sizeStatic);
  BindControl(kSpeedId, speedStatic);
  BindControl(kCaptionId, captionStatic);
}

// The caption font keeps the dialog's own font family but uses size 14 and weight 700.
// StartAdFetch runs last, and it hides the advertisement controls until their message arrives.
bool Ctavek_BTDownloadDlg::OnInitDialog() {
  GdiplusDialog::OnInitDialog();
  captionFont = platform::win::FontSpec{GetFont().family, 14, 700, false, false};
  LayoutControls();
  SetIcon(platform::win::IconSize::Big, icon);
  SetIcon(platform::win::IconSize::Small, icon);
  ShowStartScreen();
  folderEdit.SetWindowText(app::DefaultFolder());
  StartAdFetch();
  return true;
}

void Ctavek_BTDownloadDlg::LayoutControls() {
  struct Placement {
    platform::win::Window* control;
    Rect rect;
  };
  // Some controls share a spot because they belong to different screens: the start and install
  // buttons are in one place, and the folder edit and the progress bar overlap. The Show*Screen
  // methods keep only one of each pair visible. The status row works out as 200–264, 284–358,
  // 378–502, 522–586 and 606–716, which ends before the bar's right edge at 717.
  const std::array<Placement, 17> placements = {{
      {&downloadNowButton, {366, 369, 212, 72}},
      {&startButton, {396, 423, 145, 50}},
      {&browseButton, {732, 360, 85, 27}},
      {&pauseButton, {730, 360, 85, 27}},
      {&minimizeButton, {866, 48, 18, 18}},
      {&exitButton, {889, 48, 18, 18}},
      {&installButton, {396, 423, 145, 50}},
      {&folderEdit, {120, 360, 595, 27}},
      {&progressBar, {120, 360, 597, 27}},
      {&adTextStatic, {300, 580, 250, 20}},
      {&adLink, {560, 580, 250, 20}},
      {&captionStatic, {120, 345, 140, 20}},
      // The status row over the bar, after the caption's "下载状态". Each box
      // holds the widest text it shows in the CJK face that stands in for the
      // skin's narrower font, with 4 pixels to spare ("校验文件中",
      // "1000.0MB/s", "1000.0MB/1000.0MB", "剩余时间：" and a remaining time
      // of six-digit hours such as "111111小时10分钟", the longest shown being
      // "596523小时14分钟"); neighbours are 20 pixels apart and the row ends
      // above the bar's end.
      {&sizeStatic, {378, 345, 124, 20}},
      {&speedStatic, {284, 345, 74, 20}},
      {&statusStatic, {200, 345, 64, 20}},
      {&remainingLabelStatic, {522, 345, 64, 20}},
      {&remainingStatic, {606, 345, 110, 20}},
  }};
  for (const Placement& placement : placements) placement.control->MoveWindow(placement.rect, true);
  struct Faces {
    GdiplusButton* button;
    unsigned normal;
    unsigned checked;
  };
  // Each button gets a normal and a checked image. Pause starts from kRunningPauseFace, which is
  // also the face ClearDownloadDisplay puts back.
  const std::array<Faces, 7> faces = {{
      {&downloadNowButton, 200, 201},
      {&startButton, 205, 204},
      {&browseButton, 223, 222},
      {&pauseButton, kRunningPauseFace, 219},
      {&minimizeButton, 217, 214},
      {&exitButton, 215, 214},
      {&installButton, 207, 209},
  }};
  for (const Faces& face : faces) {
    face.button->LoadImages(face.normal, kPng);
    face.button->LoadCheckedImages(face.checked, kPng);
  }
  progressBar.SetImages(228, 227, kPng);
  // With a range of 0–1000, a half-done download sits at position 500.
  progressBar.SetRange(0, 1000);
  progressBar.SetPos(0);
}

ControlColours Ctavek_BTDownloadDlg::OnCtlColor(platform::win::Window* window) {
  ControlColours colours = GdiplusDialog::OnCtlColor(window);
  // A null window or the dialog itself gets id 0, which matches no branch, so it keeps the base
  // class's colours.
  const int id = window != nullptr && window != this ? window->GetDlgCtrlID() : 0;
  if (IsStatusText(id)) {
    colours = {Brush::Null(), kStatusTextColour, true, std::nullopt};
  } else if (id == kFolderEditId) {
    // The brush is made once and kept in the member, so every later call returns the same brush.
    if (!editBrush) editBrush = Brush::Solid(kEditBrushColour);
    colours = {*editBrush, kGoldTextColour, true, std::nullopt};
  } else if (id == kProgressId) {
    colours = {Brush::Null(), std::nullopt, true, std::nullopt};
  } else if (id == kAdTextId || id == kAdLinkId) {
    colours = {Brush::Null(), kAdTextColour, true, std::nullopt};
  } else if (id == kCaptionId) {
    // captionFont is set in OnInitDialog, before any colours are asked for.
    colours = {Brush::Null(), kGoldTextColour, true, captionFont};
  }
  return colours;
}

bool Ctavek_BTDownloadDlg::OnCommand(int id, int code) {
  // The edit's change notice is tested before the click filter, because its code is not
  // BN_CLICKED.
  if (id == kFolderEditId && code == platform::win::EN_CHANGE) {
    OnPathChanged();
    return true;
  }
  if (code != platform::win::BN_CLICKED) return false;
  switch (id) {
    case kBrowseId: OnBrowse(); return true;
    case kPauseId: OnPauseResume(); return true;
    case kExitId: OnExitButton(); return true;
    case kMinimizeId: OnMinimizeButton(); return true;
    case kInstallId: OnInstall(); return true;
    case kDownloadNowId: OnDownloadNow(); return true;
    case kStartId: OnStartDownload(); return true;
    default: return false;
  }
}

void Ctavek_BTDownloadDlg::OnAppMessage(const platform::PostedMessage& message) {
  switch (message.id) {
    case WM_DOWNLOAD_ABORTED: OnDownloadAborted(); return;
    case WM_DOWNLOAD_STATUS:
      // A payload of the wrong type is ignored. A pause the user asked for before the engine had
      // the task is applied before the status is shown.
      if (const auto* status = std::any_cast<DownloadStatus>(&message.payload)) {
        ApplyOwedPause();
        OnDownloadStatus(*status);
      }
      return;
    case WM_DOWNLOAD_ERROR:
      if (const auto* text = std::any_cast<std::u16string>(&message.payload)) OnDownloadError(*text);
      return;
    // OnAdListMessage itself checks the serial and whether the list was read.
    case WM_AD_LIST_READ: OnAdListMessage(message); return;
    default: GdiplusDialog::OnAppMessage(message); return;
  }
}

void Ctavek_BTDownloadDlg::OnPaint(platform::paint::Surface& surface) {
  if (!IsIconic()) {
    GdiplusDialog::OnPaint(surface);
    return;
  }
  // Minimised: the icon centred on the erased client area.
  OnEraseBkgnd(surface);
  if (icon.IsNull()) return;
  const Rect client = GetClientRect();
  const float size = platform::win::kIconCellSize;
  // The icon is offset by half of the room left in each direction.
  const float x = float((client.width - platform::win::kIconCellSize + 1) / 2);
  const float y = float((client.height - platform::win::kIconCellSize + 1) / 2);
  const platform::paint::Bitmap& image = icon.Image();
  platform::paint::Canvas canvas(surface);
  // The whole bitmap is scaled into a square of the cell size.
  canvas.DrawImage(image, {x, y, size, size}, {0, 0, float(image.Width()), float(image.Height())});
}

void Ctavek_BTDownloadDlg::ShowStartScreen() {
  downloadNowButton.ShowWindow(ShowCommand::Show);
  // The advertisement controls are not touched here; StartAdFetch and OnAdListMessage control
  // them.
  for (platform::win::Window* hidden : std::initializer_list<platform::win::Window*>{
           &startButton, &browseButton, &installButton, &pauseButton, &folderEdit, &progressBar, &captionStatic}) {
    hidden->ShowWindow(ShowCommand::Hide);
  }
}

void Ctavek_BTDownloadDlg::ShowFolderScreen() {
  downloadNowButton.ShowWindow(ShowCommand::Hide);
  startButton.ShowWindow(ShowCommand::Show);
  browseButton.ShowWindow(ShowCommand::Show);
  installButton.ShowWindow(ShowCommand::Hide);
  pauseButton.ShowWindow(ShowCommand::Hide);
  folderEdit.ShowWindow(ShowCommand::Show);
  progressBar.ShowWindow(ShowCommand::Hide);
  captionStatic.ShowWindow(ShowCommand::Show);
  // Back from a failed start, everything to start again with is usable.
  for (platform::win::Window* control : std::initializer_list<platform::win::Window*>{
           &startButton, &browseButton, &folderEdit}) {
    control->EnableWindow(true);
  }
  // The caption has a null brush, so the dialog repaints beneath it to clear the old text.
  SetTextAndRepaint(captionStatic, kFolderCaption);
  ClearDownloadDisplay();
}

void Ctavek_BTDownloadDlg::ClearDownloadDisplay() {
  // A download that ended early leaves its texts, the bar and a pause behind;
  // they would stand over the folder screen's caption and ignore the next
  // start's status records.
  for (GdiplusStatic* text : {&statusStatic, &remainingLabelStatic, &remainingStatic, &sizeStatic, &speedStatic}) {
    SetTextAndRepaint(*text, u"");
  }
  progressBar.SetPos(0);
  checkingShown = false;
  // The running face is loaded back only if the pause face was switched.
  if (paused) pauseButton.LoadImages(kRunningPauseFace, kPng);
  paused = false;
  // Without this, a pause left owing from the last run would be applied to the next download's
  // first status.
  pauseOwed = false;
}

void Ctavek_BTDownloadDlg::ShowProgressScreen() {
  downloadNowButton.ShowWindow(ShowCommand::Hide);
  startButton.ShowWindow(ShowCommand::Hide);
  browseButton.ShowWindow(ShowCommand::Hide);
  installButton.ShowWindow(ShowCommand::Show);
  installButton.EnableWindow(false);
  // Both the enabled state and the skinned look are greyed; according to the header,
  // OnDownloadStatus takes care of the install button at completion.
  installButton.SetEnabledLook(false);
  pauseButton.ShowWindow(ShowCommand::Show);
  folderEdit.ShowWindow(ShowCommand::Hide);
  progressBar.ShowWindow(ShowCommand::Show);
  SetTextAndRepaint(captionStatic, u"下载状态");
}

void Ctavek_BTDownloadDlg::RepaintUnder(const platform::win::Window& control) {
  // The control's screen rectangle is converted to client coordinates, and erasing is requested so
  // the background image is drawn again.
  InvalidateRect(ScreenToClient(control.GetWindowRect()), true);
}

void Ctavek_BTDownloadDlg::SetTextAndRepaint(platform::win::Window& control, std::u16string_view text) {
  // Status records often repeat the same texts; skipping an unchanged text saves a repaint.
  if (control.GetWindowText() == text) return;
  control.SetWindowText(text);
  RepaintUnder(control);
}

// The dialog pointer is used as passed, so it has to stay valid while the worker runs.
// InitInstance ends the process before the dialogs are destroyed if a worker is still running.
unsigned DownloadThreadProc(Ctavek_BTDownloadDlg* dialog) {
  dialog->DownloadWorker();
  return 0;
}
