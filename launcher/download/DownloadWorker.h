#pragma once
// The download window's worker thread: made waiting, it runs the transfer
// once started and then asks the window to close. A cancelled transfer
// stops at its next progress report; the window always waits for the
// worker to end, so no thread outlives the window and no partial package
// stays behind.
#include <cstdint>

#include "launcher/download/DownloadWindow.h"

namespace launcher {

// Makes the worker, waiting; false (the last error set) when it cannot be made.
bool bMakeDownloadWorker(DownloadWindowObject& object) noexcept;
// Lets the waiting worker run the transfer.
void StartDownloadWorker(DownloadWindowObject& object) noexcept;
// Stops the transfer (a worker never started ends without running), waits
// for the worker to end and keeps its exit code; wipes the password, also
// when no worker was made.
void EndDownloadWorker(DownloadWindowObject& object) noexcept;

// The transfer's progress report: stores both counts; 0 stops a cancelled transfer.
int32_t StoreDownloadProgress(uint32_t done, uint32_t total, void* object) noexcept;

}  // namespace launcher
