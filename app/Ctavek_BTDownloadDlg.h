#pragma once
// The downloader's main window: the colour-keyed dialog (template 102) that
// lies over the background window and shows, in turn, the start screen
// ("立刻下载"), the folder screen (folder edit, "浏览", "开始下载") and the
// progress screen (progress bar, pause, "安装游戏"). It lays its controls out
// in pixels over the background image, answers their colours, handles the
// buttons, the exit question and the engine's messages, and shows the
// advertisement read from the advertisement server.
//
// Threads: everything runs on the UI thread except DownloadWorker and the
// members it calls (FetchGameList, FetchTorrentFile), which run on the
// download worker; the worker reaches controls only through the window
// layer's thread-safe operations. `downloading` is the one field both
// threads touch.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/DownloadStatus.h"
#include "platform/net/HttpTimeouts.h"
#include "platform/win/Control.h"
#include "platform/win/Icon.h"
#include "skin/CMyHyperLink.h"
#include "skin/GdiplusButton.h"
#include "skin/GdiplusDialog.h"
#include "skin/GdiplusImageProgress.h"
#include "skin/GdiplusStatic.h"


class Ctavek_BTDownloadDlg : public GdiplusDialog {
 public:
  // The dialog's paths and URLs hold at most this many UTF-16 units with
  // their terminator; longer ones are refused where they arise.
  static constexpr std::size_t kMaxPathUnits = 260;

  // The template of this dialog (102).
  static const platform::win::DialogTemplate& Template();

  // Loads icon 229; the flags are clear and the texts empty, except
  // torrentFileName ("tavek.torrent"). The window is made by Create.
  explicit Ctavek_BTDownloadDlg(platform::win::Window* parent);
  ~Ctavek_BTDownloadDlg() override;

  // Binds the member controls to the template's controls, in the order
  // 1004, 1003, 1011, 1012, 1008, 1010, 1002, 1001, 1024, 1025, 1026, 1009,
  // 1014, 1000, 1007, 1006, 1027.
  void DoDataExchange() override;
  // Layout, icons, the start screen, the default folder; starts the
  // advertisement fetch in the background (the window shows at once). True.
  bool OnInitDialog() override;
  // The exit question (key is not looked at). During a download: Yes asks
  // the engine to stop and the windows stay until the download has ended
  // (they close then, however it ended); false either way. Otherwise, or
  // when the download ended while the question was open, true on Yes.
  bool CanClose(unsigned key) override;

  // Message dispatch: button clicks and edit changes, and the messages
  // posted to the main window.
  bool OnCommand(int id, int code) override;
  void OnAppMessage(const platform::PostedMessage& message) override;
  platform::win::ControlColours OnCtlColor(platform::win::Window* window) override;
  // Minimised: the icon centred on the erased client area; else nothing of
  // its own (the colour key).
  void OnPaint(platform::paint::Surface& surface) override;

  // Positions and images of every control, in pixels over the background.
  void LayoutControls();

  // Handlers.
  void OnDownloadNow();
  void OnBrowse();
  void OnPauseResume();
  void OnExitButton();
  void OnMinimizeButton();
  void OnInstall();
  void OnPathChanged();
  // WM_DOWNLOAD_ABORTED: ends both dialogs. 0.
  int OnDownloadAborted();
  // WM_DOWNLOAD_ERROR: tells the user the engine's text, back to the folder
  // screen with `downloading` cleared.
  void OnDownloadError(const std::u16string& text);
  // The icon shown for the minimised window.
  const platform::win::Icon& OnQueryDragIcon() const { return icon; }

  // Opens the downloaded installer: the folder the download went to, a
  // separator and the torrent's name, with that folder as working
  // directory, then ends both dialogs. Nothing when the engine has given no
  // name; a launch that fails is told to the user and the window stays.
  void LaunchInstaller();
  // Sizes the advertisement text to its measure and puts the link right
  // after it; hides both when either text is empty.
  void PlaceAdLink();
  // Fetches and reads the advertisement list into adText and adUrl; true
  // when the list was read and its entry taken (either text may be empty).
  // Blocks for the transfer: any thread, but it writes adText and adUrl, so
  // only the UI thread while the window exists. The list goes to a private
  // temporary file that is removed before returning.
  bool FetchAdList(const char16_t* url);

  // The three screens; the folder screen also enables the folder edit,
  // "浏览" and "开始下载", restores its caption and clears what a download
  // that ended early left (status texts, bar, pause), the progress screen
  // greys "安装游戏" and sets the caption "下载状态". UI thread (the worker
  // carries its return to the folder screen over).
  void ShowStartScreen();
  void ShowFolderScreen();
  void ShowProgressScreen();
  // Repaints the dialog's background under a control (after a change of its
  // text or image). Any thread.
  void RepaintUnder(const platform::win::Window& control);

  // The download start (button 1003): checks or creates the folder, shows
  // the progress screen and starts the worker. UI thread.
  void OnStartDownload();
  // True when path names an existing directory.
  bool IsExistingDirectory(const char16_t* path);
  // Creates one directory level; true when it was created.
  bool CreateSingleDirectory(const char16_t* path);
  // The download worker's body: fetches the metainfo file when missing, then
  // runs the engine until it returns. Worker thread.
  void DownloadWorker();
  // Fetches the game list into the folder and then the metainfo file. 0
  // success, -1 no usable entry, otherwise a system error code. Worker.
  int FetchGameList(const char16_t* folder);
  // Fetches torrentUrl into the folder's metainfo file. 0 success, -1 no URL,
  // otherwise a system error code. Worker.
  int FetchTorrentFile(const char16_t* folder);
  // WM_DOWNLOAD_STATUS: the texts, the progress bar and, at completion, the
  // pause and install buttons. Ignored while paused. 0.
  int OnDownloadStatus(const DownloadStatus& status);
  // A byte count (sizeForm) or byte rate as "512.0MB" or "120.6KB/s".
  static void FormatByteSize(std::int64_t value, std::u16string& text, bool sizeForm);

  // Starts the download worker for OnStartDownload. Empty (the program): a
  // detached thread that runs DownloadThreadProc. Tests put a stub here.
  std::function<void(Ctavek_BTDownloadDlg&)> workerStarter;
  // The engine's pause toggle for task 0 (ToggleTorrentPause); false when
  // the engine has no such task. Tests script it.
  std::function<bool(int)> pauseToggle;
  // The advertisement list's URL and the limits of its fetch (tests point
  // them at a local server and shorten them).
  std::u16string adListUrl;
  platform::HttpTimeouts adTimeouts;

  // Fields.
  platform::win::Icon icon;
  GdiplusButton startButton;
  GdiplusButton minimizeButton;
  GdiplusButton exitButton;
  GdiplusButton pauseButton;
  GdiplusButton installButton;
  GdiplusButton browseButton;
  GdiplusButton downloadNowButton;
  GdiplusImageProgress progressBar;
  std::u16string torrentPath;      // written by the worker
  std::u16string folder;           // copied from folderEdit by OnStartDownload
  std::u16string torrentFileName;  // "tavek.torrent"
  std::u16string torrentUrl;       // from the game list
  bool paused = false;
  std::atomic<bool> downloading{false};
  bool checkingShown = false;
  platform::win::Control folderEdit;
  platform::win::Control adTextStatic;
  CMyHyperLink adLink;
  std::u16string adUrl;
  std::u16string adText;
  GdiplusStatic statusStatic;
  GdiplusStatic remainingLabelStatic;
  GdiplusStatic remainingStatic;
  GdiplusStatic sizeStatic;
  GdiplusStatic speedStatic;
  GdiplusStatic captionStatic;
  std::optional<platform::win::Brush> editBrush;  // made on first use

  // Control identifiers of template 102.
  static constexpr int kRemainingId = 1000;
  static constexpr int kFolderEditId = 1001;
  static constexpr int kBrowseId = 1002;
  static constexpr int kStartId = 1003;
  static constexpr int kProgressId = 1004;
  static constexpr int kSpeedId = 1006;
  static constexpr int kSizeId = 1007;
  static constexpr int kPauseId = 1008;
  static constexpr int kStatusId = 1009;
  static constexpr int kInstallId = 1010;
  static constexpr int kMinimizeId = 1011;
  static constexpr int kExitId = 1012;
  static constexpr int kRemainingLabelId = 1014;
  static constexpr int kAdTextId = 1024;
  static constexpr int kAdLinkId = 1025;
  static constexpr int kDownloadNowId = 1026;
  static constexpr int kCaptionId = 1027;

 private:
  struct AdFetch;
  void StartAdFetch();
  void OnAdListMessage(const platform::PostedMessage& message);
  void ApplyOwedPause();
  // The engine's run has ended (finished, failed, or the torrent was never
  // added): clears `downloading`, and closes both dialogs when the user has
  // asked to leave meanwhile; true then. UI thread.
  bool EndDownload();
  // The engine could not add the torrent: tells the user and goes back to
  // the folder screen, or ends the program when the user has asked to leave.
  // UI thread.
  void EndUnaddedDownload();
  void ClearDownloadDisplay();
  // Sets a control's text and repaints the dialog under it; nothing when the
  // control already shows that text.
  void SetTextAndRepaint(platform::win::Window& control, std::u16string_view text);

  // The pause button's faces while the download runs and while it is paused.
  static constexpr unsigned kRunningPauseFace = 220;
  static constexpr unsigned kPausedPauseFace = 225;

  // The caption's bold font, made once.
  platform::win::FontSpec captionFont;
  // A pause or continue pressed before the engine had the task: applied to
  // the task when its first status arrives.
  bool pauseOwed = false;
  // The user answered Yes to leaving during a download: however the download
  // ends, the program ends with it. UI thread.
  bool exitRequested = false;
  // Tells this dialog's advertisement result from another dialog's.
  std::uint64_t serial = 0;
};

// The worker thread's entry point: runs dialog->DownloadWorker(). 0.
unsigned DownloadThreadProc(Ctavek_BTDownloadDlg* dialog);

// Posted to the main window by the advertisement fetch when it has ended.
constexpr unsigned WM_AD_LIST_READ = platform::WM_USER + 110;
