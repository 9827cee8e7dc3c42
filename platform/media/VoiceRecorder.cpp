/*
 * Implements the recorder control as a child window whose procedure answers four commands and
 * passes other messages to the default procedure. Creation registers the window class once, makes
 * the window and then files its sound file name, id and recording flag in a map under its handle.
 * Commands work on a copy of that entry, and the entry goes at WM_NCDESTROY. The map's mutex is
 * not held while the parent is notified, so the parent may send the control further commands from
 * its handler.
 */
#include "platform/media/VoiceRecorder.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/Files.h"
#include "platform/builtin/BuiltInModules.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::media {

namespace {

// Seven fields of four bytes make 28; the check applies only where pointers have four bytes.
static_assert(sizeof(void*) != 4 || sizeof(VoiceRecorderRecord) == 28);

constexpr char16_t kClassName[] = u"VoiceRecorder";

struct RecorderState {
  std::u16string file;
  uint32_t id = 0;
  bool recording = false;
};

std::mutex& StatesLock() {
  static std::mutex lock;
  return lock;
}
std::map<ui::Hwnd, RecorderState>& States() {
  static std::map<ui::Hwnd, RecorderState> states;
  return states;
}

// Answers a copy, so the caller needs no lock afterwards; an unknown window gives a default state.
RecorderState StateOf(ui::Hwnd window) {
  std::lock_guard lock(StatesLock());
  auto found = States().find(window);
  return found == States().end() ? RecorderState{} : found->second;
}

// Looks the window up without inserting, so a window already gone gets no new entry.
void SetRecording(ui::Hwnd window, bool recording) {
  std::lock_guard lock(StatesLock());
  if (auto found = States().find(window); found != States().end()) found->second.recording = recording;
}

void Notify(ui::Hwnd window, uint32_t id, int32_t code) {
  ui::NotifyHeader header{window, id, code};
  ui::SendMessage(ui::ParentOf(window), ui::WM_NOTIFY, id,
                  int32_t(reinterpret_cast<uintptr_t>(&header)));
}

// A PCM sound file of 8 kHz, mono, 16 bits, with an empty data chunk.
bool bWriteEmptyRecording(const std::u16string& file) {
  static constexpr uint8_t header[44] = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                              16,  0,   0,   0,   1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0,
                              2,   0,   16,  0,   'd', 'a', 't', 'a', 0, 0, 0, 0};
  return bWriteWholeFile(file, header, sizeof header);
}

bool bIsRecorderCommand(uint32_t message) noexcept {
  return message == kVoiceRecord || message == kVoicePlay || message == kVoiceStop || message == kVoiceClose;
}

int32_t RecorderProcedure(ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // Only the recorder's own commands read its state.
  const RecorderState state = bIsRecorderCommand(message) ? StateOf(window) : RecorderState{};
  switch (message) {
    case kVoiceRecord:
      // A second record command fails before the file is written again. The flag is set and the
      // parent told only once the file exists.
      if (state.recording || !bWriteEmptyRecording(state.file)) return 0;
      SetRecording(window, true);
      Notify(window, state.id, kVoiceStarted);
      return 1;
    case kVoicePlay:
      return GetFileAttributes(state.file) != kInvalidFileAttributes ? 1 : 0;
    case kVoiceStop:
      if (state.recording) {
        // The flag is cleared before the parent hears of it, so a command sent from its handler
        // finds the recorder stopped. Stopping an idle recorder also answers 1, without a
        // notification.
        SetRecording(window, false);
        Notify(window, state.id, kVoiceStopped);
      }
      return 1;
    case kVoiceClose:
      // The parent is told while the window still exists, since Notify needs the handle to find
      // the parent.
      Notify(window, state.id, kVoiceClosed);
      ui::DestroyWindow(window);
      return 1;
    // The braces end the lock's scope at the break, before the default procedure runs.
    case ui::WM_NCDESTROY: {
      std::lock_guard lock(StatesLock());
      States().erase(window);
      break;
    }
  }
  return ui::DefaultWindowProc(window, message, wParam, lParam);
}

ui::Hwnd VoiceRecorderCreate(const VoiceRecorderRecord* record) noexcept {
  // A record larger than this one is accepted, a smaller one is not.
  if (!record || record->size < sizeof(VoiceRecorderRecord) || !ui::IsWindow(record->parent)) return 0;
  static std::once_flag registered;
  std::call_once(registered, [] {
    const ui::WindowClassSpec spec{0, &RecorderProcedure, 0, 0, 0, 0, 0, 0, nullptr, kClassName};
    ui::RegisterWindowClass(spec);
  });
  const ui::Hwnd window = ui::CreateWindow(0, kClassName, u"", ui::WS_CHILD, record->x < 0 ? 0 : record->x,
                                           record->y < 0 ? 0 : record->y, 160, 40, record->parent, record->id,
                                           nullptr, nullptr);
  if (!window) return 0;
  // Locked only after CreateWindow returns: the procedure takes this same non-recursive mutex, and
  // creating a window can send it messages.
  std::lock_guard lock(StatesLock());
  States()[window] = RecorderState{record->file ? record->file : u"", record->id, false};
  return window;
}

const BuiltInExport kVoiceExports[] = {
    {"VoiceRecorder_Create", 0, reinterpret_cast<void*>(&VoiceRecorderCreate)},
};

}  // namespace

void RegisterVoiceRecorderModule() {
  RegisterBuiltInModule(u"VoiceCtl.dll", kVoiceExports, std::size(kVoiceExports));
}

}  // namespace platform::media
