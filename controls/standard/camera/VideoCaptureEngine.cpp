#include "controls/standard/camera/VideoCaptureEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "controls/standard/camera/DeviceFunctions.h"
#include "controls/standard/camera/PropertyBag.h"
#include "platform/LastError.h"
#include "platform/Threads.h"
#include "platform/ui/Queue.h"

namespace camera = platform::camera;

namespace {

std::u16string Widen(const char* text) { return std::u16string(text, text + std::strlen(text)); }

int32_t nLastErrorResult() noexcept {
  const int32_t code = int32_t(platform::GetLastError());
  return code > 0 ? int32_t(0x80070000u | (uint32_t(code) & 0xFFFFu)) : code;
}

}  // namespace

CVideoCaptureEngine::~CVideoCaptureEngine() { Shutdown(); }

int32_t CVideoCaptureEngine::Init() noexcept {
  if (bStarted()) return kOk;
  commandEvent_ = platform::CreateEvent(false, false);
  completionEvent_ = platform::CreateEvent(false, false);
  if (commandEvent_ != platform::kNoObject && completionEvent_ != platform::kNoObject)
    thread_ = platform::StartThread(&CVideoCaptureEngine::ThreadProc, this);
  if (thread_ != platform::kNoObject) return kOk;
  const int32_t result = nLastErrorResult();
  Shutdown();
  return result;
}

int32_t CVideoCaptureEngine::Fail(int32_t result, const char* format) noexcept {
  char text[64];
  std::snprintf(text, sizeof text, format, uint32_t(result));
  Notify(kFailure, Widen(text));
  return result;
}

int32_t CVideoCaptureEngine::BuildGraph() noexcept {
  if (!bStarted()) return kFail;
  if (graph_) return kOk;
  auto graph = std::make_unique<camera::CCaptureGraph>();
  char16_t name[kNameCapacity];
  int32_t result = GetFirstCameraName(name);
  CPropertyBag* bag = result == kOk ? CPropertyBag::pCreate() : nullptr;
  if (result == kOk) result = bag ? bag->Write(u"VCapName", name) : kOutOfMemory;
  if (result == kOk) result = graph->Build(bag);
  if (bag) bag->Release();
  if (result == kOk) result = graph->SetVideoFileName(kIdleVideoFile);
  if (result != kOk) return Fail(result, "Building graph=0x%08x");
  graph_ = std::move(graph);
  graphEvent_ = graph_->EventHandle();
  flags_ |= kGraphBuilt;
  Notify(kProgress, u"The graph is builded");
  return kOk;
}

int32_t CVideoCaptureEngine::RunGraph() noexcept {
  if (!graph_) return kFail;
  if (!bReady(kGraphBuilt)) return Fail(kFail, "Running capture=0x%08x");
  graph_->ShowVideo(true);
  const int32_t result = graph_->Run();
  if (result != kOk) return Fail(result, "Running capture=0x%08x");
  flags_ |= kGraphRunning | kPreviewing;
  Notify(kProgress, u"The Graph is running");
  return kOk;
}

int32_t CVideoCaptureEngine::StartPreview() noexcept {
  if (!bReady(kGraphBuilt)) return kFail;
  graph_->ShowVideo(true);
  flags_ |= kPreviewing;
  Notify(kProgress, u"Preview....");
  return kOk;
}

int32_t CVideoCaptureEngine::StopPreview() noexcept {
  if (!bReady(kGraphBuilt)) return kFail;
  graph_->ShowVideo(false);
  flags_ &= ~uint32_t(kPreviewing);
  Notify(kProgress, u"stop preview");
  return kOk;
}

int64_t CVideoCaptureEngine::nRecordingStopTime(int64_t position, int32_t durationSeconds) noexcept {
  if (durationSeconds == 0) return std::numeric_limits<int64_t>::max();
  return position + int64_t(durationSeconds) * 10000000;
}

int32_t CVideoCaptureEngine::StartRecording() noexcept {
  if (!bReady(kGraphBuilt | kGraphRunning)) return kFail;
  const int32_t result = graph_->StartRecording(nRecordingStopTime(graph_->nPosition(), duration_));
  if (result != kOk) {
    Notify(kFailure, u"Starting the video recording failed");
    return result;
  }
  flags_ |= kRecording;
  Notify(kProgress, u"Capturing....");
  return kOk;
}

int32_t CVideoCaptureEngine::StopRecording() noexcept {
  if (!bReady(kGraphBuilt | kGraphRunning)) return kFail;
  const int32_t result = graph_->StopRecording();
  if (result != kOk) {
    Notify(kFailure, u"Stopping the video recording failed");
    return result;
  }
  Notify(kProgress, u"Encoding file ...");
  return kOk;
}

int32_t CVideoCaptureEngine::TriggerStill() noexcept {
  int32_t result = bReady(kGraphBuilt | kGraphRunning) ? graph_->TriggerStill() : kFail;
  if (result != kOk) {
    Notify(kFailure, u"Capturing a still image failed");
    graph_ ? graph_->SetPreviewFlowing(true) : void();
  }
  return result;
}

int32_t CVideoCaptureEngine::CaptureStillToFile(const std::u16string& path) noexcept {
  if (!graph_) return kFail;
  const int32_t named = graph_->SetStillFileName(path);
  if (named != kOk) return named;
  graph_->SetPreviewFlowing(false);
  const int32_t result = GiveCommand(kTriggerStill);
  graph_->SetPreviewFlowing(true);
  return result != kOk ? result : stillResult_.load();
}

int32_t CVideoCaptureEngine::SetVideoFileName(const std::u16string& path) noexcept {
  return graph_ ? graph_->SetVideoFileName(path) : kFail;
}

int32_t CVideoCaptureEngine::GiveCommand(Command command) noexcept {
  if (!bStarted()) return kFail;
  platform::ResetEvent(completionEvent_);  // a late signal of a command that timed out
  command_ = command;
  platform::SetEvent(commandEvent_);
  const uint32_t waited = platform::WaitForObject(completionEvent_, kCommandWaitMs);
  return waited == 0 ? kOk : kTimedOut;
}

void CVideoCaptureEngine::RunCommand(int32_t command) noexcept {
  switch (command) {
    case kBuildGraph: BuildGraph(); break;
    case kRunGraph: RunGraph(); break;
    case kStartRecording: StartRecording(); break;
    case kStopRecording: StopRecording(); break;
    case kStartPreview: StartPreview(); break;
    case kStopPreview: StopPreview(); break;
    case kTriggerStill:
      stillResult_ = TriggerStill();
      // A failed still writes no file, so no event would end the wait.
      if (stillResult_ == kOk) stillPending_ = 1; else platform::SetEvent(completionEvent_);
      return;
    default: return;
  }
  platform::SetEvent(completionEvent_);
}

uint32_t CVideoCaptureEngine::ThreadProc(void* argument) {
  auto* engine = static_cast<CVideoCaptureEngine*>(argument);
  for (;;) {
    // One reading of the graph's event: the graph may be built meanwhile.
    const platform::ObjectHandle graphEvent = engine->graphEvent_.load();
    const platform::ObjectHandle handles[2] = {engine->commandEvent_, graphEvent};
    const uint32_t count = graphEvent == platform::kNoObject ? 1 : 2;
    const uint32_t signalled = platform::WaitForObjects(count, handles, false, platform::kWaitForever);
    if (signalled == 0) {
      const int32_t command = engine->command_.exchange(kNoCommand);
      if (command == kEndThread) return 0;
      engine->RunCommand(command);
    } else if (signalled == 1) {
      engine->ProcessGraphEvent();
      platform::Sleep(10);
    } else {
      return 1;
    }
  }
}

void CVideoCaptureEngine::ProcessGraphEvent() noexcept {
  int32_t code = 0;
  if (!graph_->bNextEvent(&code)) return;
  if (code == camera::kEventStreamStopped) {
    Notify(kStreamStopped, u"Recording done ...");
    graph_->Stop();
    graph_->SetVideoFileName(kIdleVideoFile);
    flags_ &= ~uint32_t(kRecording);
    graph_->Run();
    Notify(kFileWritten, u"File captured ...");
  } else if (code == camera::kEventStillWritten) {
    Notify(kFileWritten, u"File captured completed ...");
    if (stillPending_.exchange(0)) platform::SetEvent(completionEvent_);
  }
}

void CVideoCaptureEngine::Shutdown() noexcept {
  if (bStarted()) {
    command_ = kEndThread;
    platform::SetEvent(commandEvent_);
    if (platform::WaitForObject(thread_, kCommandWaitMs) != 0) {
      // The thread still runs and may use the graph: it is left to it.
      (void)graph_.release();
    }
    platform::CloseObject(thread_);
  }
  for (platform::ObjectHandle* event : {&commandEvent_, &completionEvent_}) {
    if (*event != platform::kNoObject) platform::CloseObject(*event);
    *event = platform::kNoObject;
  }
  graph_.reset();
  thread_ = platform::kNoObject;
  graphEvent_ = platform::kNoObject;
  command_ = kNoCommand;
  owner_ = 0;
  flags_ = 0;
  stillPending_ = 0;
}

int32_t CVideoCaptureEngine::Notify(int32_t code, const std::u16string& text) noexcept {
  if (text.empty()) return kPointer;
  if (owner_ == 0) return kFalse;
  auto* record = new (std::nothrow) Notification{code, new (std::nothrow) char16_t[text.size() + 1]};
  if (!record || !record->text) {
    FreeNotification(reinterpret_cast<intptr_t>(record));
    return kOutOfMemory;
  }
  std::memcpy(record->text, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  if (platform::ui::PostMessage(owner_, kNotifyMessage, 0, int32_t(reinterpret_cast<intptr_t>(record)))) return kOk;
  FreeNotification(reinterpret_cast<intptr_t>(record));
  return kFail;
}

void CVideoCaptureEngine::FreeNotification(intptr_t record) noexcept {
  auto* notification = reinterpret_cast<Notification*>(record);
  if (!notification) return;
  delete[] notification->text;
  delete notification;
}

int32_t CVideoCaptureEngine::GetFirstCameraName(char16_t* buffer) noexcept {
  if (!buffer) return kPointer;
  if (!bBindDeviceFunctions()) return kFail;
  const DeviceFunctionBinding& functions = DeviceFunctions();
  platform::devices::DeviceInformation info;
  const platform::ObjectHandle search = functions.FindFirstDevice
                                            ? functions.FindFirstDevice(platform::devices::kSearchByClass,
                                                                        &platform::devices::kCameraClass, &info)
                                            : platform::kNoObject;
  if (search != platform::kNoObject) {
    std::u16string_view name = info.legacyName;
    name.copy(buffer, kNameCapacity - 1);
    buffer[std::min(name.size(), kNameCapacity - 1)] = 0;
    platform::CloseObject(search);
  }
  ReleaseDeviceFunctions();
  return search != platform::kNoObject ? kOk : kFail;
}
