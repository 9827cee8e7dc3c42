#include "controls/windows/devices/RecorderHost.h"

#include <cstdio>

#include "common/files/PathHelpers.h"
#include "controls/objectmodel/component/MessageStrings.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/windows/devices/DeviceServices.h"
#include "platform/Files.h"
#include "platform/ModuleFunctions.h"
#include "platform/media/VoiceRecorder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"

namespace ui = platform::ui;

namespace {

using platform::media::VoiceRecorderRecord;
using VoiceRecorderCreate = ui::Hwnd (*)(const VoiceRecorderRecord*);

constexpr uint32_t kRecorderStyle = 0x108;
constexpr uint32_t kErrorParameter = 10240;
// Notifications of the recorder control; it may also report that a
// recording ended by itself.
using platform::media::kVoiceClosed, platform::media::kVoiceStarted, platform::media::kVoiceStopped;
constexpr int32_t kEnded = -866;

CRecorderHost* pHostOf(CWindowObject* object) noexcept { return static_cast<CRecorderHost*>(object); }

int32_t OnHotKeyMessage(CWindowObject* object, uint32_t, int32_t lParam) {
  pHostOf(object)->OnHotKey(uint32_t(lParam) >> 16);
  return 0;
}

int32_t OnNotifyMessage(CWindowObject* object, uint32_t, int32_t lParam) {
  const auto* header = reinterpret_cast<const ui::NotifyHeader*>(uintptr_t(uint32_t(lParam)));
  if (header) pHostOf(object)->OnNotify(header->id, header->code);
  return 0;
}

int32_t OnRecordingEndedMessage(CWindowObject* object, uint32_t wParam, int32_t) {
  pHostOf(object)->OnRecordingEnded(int32_t(wParam));
  return 0;
}

bool bFileExists(const std::u16string& path) noexcept {
  return platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
}

}  // namespace

// Cut at the last backslash rather than by the platform's path split, which
// refuses a path of the 261 characters a recording's path may have.
std::u16string DirectoryOfPath(const char16_t* path) {
  const std::u16string_view text(path ? path : u"");
  const size_t slash = text.rfind(u'\\');
  return slash == text.npos ? std::u16string(u"\\") : std::u16string(text.substr(0, slash + 1));
}

CRecorderHost::~CRecorderHost() {
  if (library_) platform::FreeLibrary(library_);
}

bool CRecorderHost::bCreate() noexcept {
  return nCreateWindow(u"", 0, 0, 0, ui::SystemMetric(ui::SM_CXSCREEN), ui::SystemMetric(ui::SM_CYSCREEN), 0, 0,
                       0) == 0 &&
         hWnd() != 0;
}

void CRecorderHost::SetPath(const char16_t* name) noexcept {
  path_.clear();
  if (!name || !*name) return;
  if (*name == u'\\') {
    path_ = std::u16string_view(name).substr(0, kPathCapacity);
    return;
  }
  char16_t program[kPathBuffer] = {};
  if (bGetExeFolder(program)) AddTrailingBackslash(program);
  path_ = (std::u16string(program) + name).substr(0, kPathCapacity);
}

void CRecorderHost::MakeUniquePath() noexcept {
  if (path_.empty()) SetPath(ComponentText(kMessageDefaultRecording).c_str());
  if (path_.empty() || !bFileExists(path_)) return;
  const std::u16string directory = DirectoryOfPath(path_.c_str());
  const std::u16string file = path_.substr(path_.rfind(u'\\') + 1);
  const size_t dot = file.rfind(u'.');
  const std::u16string stem = file.substr(0, dot), extension = dot == file.npos ? u"" : file.substr(dot);
  for (uint32_t n = 1; n != 0; ++n) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", n);
    const std::u16string number(digits, digits + std::char_traits<char>::length(digits));
    // The name gives way to the number, so that a cut never brings back a
    // name already tried; with no room even for the number the search ends.
    const size_t fixed = directory.size() + number.size() + extension.size();
    if (fixed > kPathCapacity) return;
    path_ = directory + stem.substr(0, kPathCapacity - fixed) + number + extension;
    if (!bFileExists(path_)) return;
  }
}

bool CRecorderHost::bCreateRecorder(CXError* error) noexcept {
  if (!library_) {
    library_ = platform::LoadModule(kRecorderLibrary);
    if (!library_) {
      RaiseControlsError(error, kErrNoVoiceRecorder, kRecorderLibrary);
      return false;
    }
    create_ = platform::GetProcAddress(library_, "VoiceRecorder_Create");
    if (!create_) {
      platform::FreeLibrary(library_);
      library_ = nullptr;
      return false;
    }
  }
  const VoiceRecorderRecord record{sizeof(VoiceRecorderRecord), kRecorderStyle, -1, -1, hWnd(), kRecorderId,
                                   path_.c_str()};
  recorder_ = reinterpret_cast<VoiceRecorderCreate>(create_)(&record);
  if (recorder_) return true;
  RaiseControlsError(error, kErrRecorderNotCreated, kErrorParameter);
  return false;
}

void CRecorderHost::Send(uint32_t command) noexcept {
  if (recorder_) ui::SendMessage(recorder_, command, 0, 0);
}

void CRecorderHost::Show(bool visible) noexcept {
  if (recorder_) ui::ShowWindow(recorder_, visible ? ui::SW_SHOW : ui::SW_HIDE);
}

void CRecorderHost::CloseRecorder() noexcept {
  if (!recorder_) return;
  Send(kClose);
  Show(false);
  recording_ = false;
  recorder_ = 0;
}

WindowHandler CRecorderHost::pGetWindowHandlerFor(uint32_t message) noexcept {
  if (message == ui::WM_HOTKEY) return &OnHotKeyMessage;
  if (message == ui::WM_NOTIFY) return &OnNotifyMessage;
  if (message == kMsgRecordingEnded) return &OnRecordingEndedMessage;
  return nullptr;
}

void CRecorderHost::OnHotKey(uint32_t key) noexcept {
  if (key == 0 || key != owner_.nRecordKey()) return;
  if (recording_) {
    Send(kStop);  // its stop notice may already forget the recorder
    CloseRecorder();
    return;
  }
  SetPath(owner_.pFileName());
  MakeUniquePath();
  if (!bCreateRecorder(owner_.pErrorObject())) return;
  Show(true);
  Send(kRecord);
}

void CRecorderHost::OnNotify(uint32_t id, int32_t code) noexcept {
  if (id != kRecorderId) return;
  const bool endsRecording = (code == kVoiceStopped || code == kEnded) && recording_;
  if (endsRecording) ui::PostMessage(hWnd(), kMsgRecordingEnded, uint32_t(kRecordingStopped), 0);
  if (code == kVoiceStarted) recording_ = true;
  if (code == kVoiceStopped || code == kVoiceClosed || code == kEnded) recording_ = false;
  if (code == kVoiceClosed || code == kEnded) recorder_ = 0;
}

void CRecorderHost::OnRecordingEnded(int32_t code) noexcept {
  if (code == kRecordingStopped) owner_.OnRecordingEnded(path_);
}
