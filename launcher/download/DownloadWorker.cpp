/*
 * Runs one transfer on a second thread, held behind a gate that opens once. The thread and the
 * window share one DownloadWindowObject by address: the worker stores its counts there, and the
 * window sets `cancelled`, which the progress report turns into a stop. EndDownloadWorker waits
 * for the thread and must run before the object goes away.
 */
#include "launcher/download/DownloadWorker.h"

#include <filesystem>

#include <openssl/crypto.h>

#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"

namespace launcher {

namespace {

// The first call decides. After StartDownloadWorker has opened the gate, the `false` from
// EndDownloadWorker changes nothing; on a gate still closed, it sends the worker home without a
// transfer.
void OpenGate(WorkerGate& gate, bool run) {
  {
    std::lock_guard lock(gate.lock);
    if (gate.open) return;
    gate.open = true;
    gate.run = run;
  }
  gate.opened.notify_one();
}

bool bWaitForStart(WorkerGate& gate) {
  std::unique_lock lock(gate.lock);
  // The condition covers a gate opened before the worker got here, and wake-ups without cause.
  gate.opened.wait(lock, [&] { return gate.open; });
  return gate.run;
}

uint32_t RunWorker(void* argument) {
  auto& object = *static_cast<DownloadWindowObject*>(argument);
  if (!bWaitForStart(object.gate)) return kDownloadWorkerFailed;
  const DownloadOutcome outcome =
      DownloadPackage(object.settings, object.remoteFile, object.localFile, StoreDownloadProgress, &object);
  // Read before the close is posted: the window's end marks the worker
  // cancelled, so a later look would drop a package that was whole.
  const bool kept = outcome == kDownloadVerified && !object.cancelled;
  if (!kept) {
    std::error_code error;
    std::filesystem::remove(object.localFile, error);  // a cancelled package is not installed
  }
  // Posted, not sent: the window's thread may be blocked in EndDownloadWorker waiting for this
  // one, and a send would leave both waiting.
  platform::ui::PostMessage(object.window, platform::ui::WM_CLOSE, 0, 0);
  return kept ? 0 : kDownloadWorkerFailed;
}

// The wipe comes before clear(), which sets the size to 0. OPENSSL_cleanse is used because the
// compiler may drop an ordinary overwrite of memory that is not read again.
void WipePassword(std::string& password) {
  OPENSSL_cleanse(password.data(), password.size());
  password.clear();
}

}  // namespace

bool bMakeDownloadWorker(DownloadWindowObject& object) noexcept {
  object.worker = platform::StartThread(RunWorker, &object);
  return object.worker != platform::kNoObject;
}

void StartDownloadWorker(DownloadWindowObject& object) noexcept { OpenGate(object.gate, true); }

// May be called again: the second time there is no worker, and only the wipe is repeated.
void EndDownloadWorker(DownloadWindowObject& object) noexcept {
  if (object.worker != platform::kNoObject) {
    object.cancelled = true;
    OpenGate(object.gate, false);
    platform::WaitForObject(object.worker, platform::kWaitForever);
    platform::GetThreadExitCode(object.worker, &object.workerExitCode);
    platform::CloseObject(object.worker);
    object.worker = platform::kNoObject;
  }
  // Only after the wait, because a running transfer still reads the settings.
  WipePassword(object.settings.password);
}

DownloadWindowObject::~DownloadWindowObject() { WipePassword(settings.password); }

int32_t StoreDownloadProgress(uint32_t done, uint32_t total, void* argument) noexcept {
  auto& object = *static_cast<DownloadWindowObject*>(argument);
  object.done = done;
  object.total = total;
  return object.cancelled ? 0 : 1;
}

}  // namespace launcher
