#pragma once
// The framework download window: it asks whether to download the framework,
// and on yes shows the transfer's progress while a worker thread runs it;
// "Annuler" stops the transfer and closes the window.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "launcher/framework/FrameworkDownload.h"
#include "platform/Synchronization.h"
#include "platform/Threads.h"
#include "platform/ui/Types.h"

namespace launcher {

inline constexpr char16_t kDownloadWindowClass[] = u"CLASS_FENATTENTETELECHARGEMENTFW";
inline constexpr uint32_t kDownloadOkId = 1;
inline constexpr uint32_t kDownloadCancelId = 2;
inline constexpr uint32_t kDownloadTimerId = 1;
inline constexpr uint32_t kDownloadTimerMs = 10;
// The worker's exit code for a failed or cancelled transfer (0: success).
inline constexpr uint32_t kDownloadWorkerFailed = 0x80010001;
// Set, with the last error, when the window class, window or worker cannot be made.
inline constexpr uint32_t kDownloadWindowError = 0x80000000;

// The worker is made waiting: "OK" lets it run, anything else dismisses it.
struct WorkerGate {
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  bool run = false;
};

// One download: what the window shows and the worker fetches.
struct DownloadWindowObject {
  platform::ui::Hwnd owner = 0;
  platform::ui::Hwnd window = 0;
  platform::ui::Hinstance module = nullptr;
  platform::ObjectHandle worker = platform::kNoObject;
  std::atomic<uint32_t> done{0};
  std::atomic<uint32_t> total{0};
  uint32_t timer = 0;
  bool started = false;
  std::u16string title;
  std::u16string question;
  std::u16string status;  // kept, not drawn
  // Server and account; the password is wiped once the worker is done with it.
  DownloadSettings settings;
  std::string remoteFile;  // folder and file name on the server
  std::string localFile;
  std::u16string requiredVersion;
  platform::ui::Hwnd okButton = 0;
  platform::ui::Hwnd cancelButton = 0;
  platform::ui::Hwnd progressBar = 0;
  // Between the window and its worker.
  std::atomic<bool> cancelled{false};
  WorkerGate gate;
  uint32_t workerExitCode = platform::kStillActive;

  DownloadWindowObject() = default;
  DownloadWindowObject(const DownloadWindowObject&) = delete;
  DownloadWindowObject& operator=(const DownloadWindowObject&) = delete;
  ~DownloadWindowObject();  // wipes the password whatever road the download took
};

// Makes the window and its worker, asks the question, and runs the window's
// messages until it is destroyed. 0 when the window ran, whatever the
// transfer came to; kDownloadWindowError | the last error when the class, the
// window or the worker could not be made.
uint32_t RunDownloadWindow(DownloadWindowObject& object) noexcept;

}  // namespace launcher
