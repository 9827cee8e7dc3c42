#include "vm/startup/messages/VmMessages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/component/MessageTextCodec.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/errors/VmErrorTable.h"
#include "common/text/Utf8.h"
#include "platform/FormatMessage.h"
#include "platform/memory/LocalMemory.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/messages/MessageFileReader.h"
#include "vm/startup/messages/VmMessageTexts.h"

namespace {

struct STranslation {
  std::u16string path;
  std::unique_ptr<CMessageFileReader> reader;
  bool bOpenFailed = false;
};

// Made on first use and freed by the library stop alone: the stop runs after
// the process has begun to destroy its statics.
STranslation* gpTranslation = nullptr;

STranslation& Translation() {
  if (!gpTranslation) gpTranslation = new STranslation;
  return *gpTranslation;
}

// The reader on a path, opened on first need; null when it cannot be.
CMessageFileReader* pReader(const std::u16string& path) {
  STranslation& state = Translation();
  if (path.empty()) return nullptr;
  if (state.path != path) {
    state.path = path;
    state.reader.reset();
    state.bOpenFailed = false;
  }
  if (!state.reader && !state.bOpenFailed) {
    state.reader.reset(new (std::nothrow) CMessageFileReader);
    if (state.reader && !state.reader->bOpen(path.c_str())) state.reader.reset();
    state.bOpenFailed = !state.reader;
  }
  return state.reader.get();
}

// The table's records, encoded the way the build tools store them.
std::vector<uint8_t> BuildTable() {
  std::vector<uint8_t> bytes;
  for (const SVmMessageText& entry : VmMessageTexts()) {
    std::string utf8 = Utf16ToUtf8(entry.text);
    std::vector<uint8_t> stored = EncodeMessageText({reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()});
    const size_t length = kMessageRecordHeader + stored.size();
    const uint8_t header[kMessageRecordHeader] = {
        uint8_t(length), uint8_t(length >> 8), uint8_t(entry.number), uint8_t(entry.number >> 8), entry.kind,
        uint8_t(stored.size()), uint8_t(stored.size() >> 8)};
    bytes.insert(bytes.end(), header, header + kMessageRecordHeader);
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

bool SearchVmMessages(MessageLookup* request) noexcept { return VmMessageTable().Search(request); }

const ModuleInfo kVmModule = {gstVmErrorDef, gnVmErrorDefCount, 0, u"kp200vm.dll", u"20.0.146.0",
                              SearchVmMessages, nullptr, nullptr, 1, nullptr, nullptr, nullptr};

uint32_t CopyCut(const std::u16string& text, char16_t* buffer, uint32_t length) {
  const size_t n = std::min<size_t>(text.size(), length - 1);
  std::memcpy(buffer, text.data(), n * sizeof(char16_t));
  buffer[n] = 0;
  return uint32_t(n);
}

}  // namespace

const CMessageTable& VmMessageTable() noexcept {
  // Kept for the whole process: errors may be reported during its end.
  static const std::vector<uint8_t>* bytes = new std::vector<uint8_t>(BuildTable());
  static const CMessageTable* table = new CMessageTable(*bytes);
  return *table;
}

void InstallVmMessages() noexcept { SetVmModuleInfo(&kVmModule); }

bool bVmMessageText(uint32_t number, std::u16string& text) {
  if (CMessageFileReader* reader = pReader(Translation().path); reader && reader->bGetText(number, text)) return true;
  return bGetModuleMessage(&kVmModule, number, text);
}

bool bVmMessageText(uint32_t number, CRefString* text) noexcept {
  if (!text) return false;
  text->Release();
  try {
    std::u16string found;
    return bVmMessageText(number, found) && text->nAssignWide(found.c_str(), int32_t(found.size())) == 0;
  } catch (...) {
    return false;
  }
}

int32_t nFormatText(const char16_t* format, std::u16string& text, va_list inserts) noexcept {
  va_list copy;
  va_copy(copy, inserts);
  char16_t* formatted = nullptr;
  const uint32_t length =
      format ? platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING | platform::FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                        format, 0, 0, reinterpret_cast<char16_t*>(&formatted), 0, &copy)
             : 0;
  va_end(copy);
  try {
    text.assign(formatted ? formatted : u"", length);
  } catch (...) {
    text.clear();
  }
  platform::LocalFree(formatted);
  return int32_t(text.size());
}

bool bFormatVmMessageV(uint32_t number, std::u16string& text, va_list inserts) noexcept {
  try {
    std::u16string format;
    if (!bVmMessageText(number, format)) {
      text.clear();
      return false;
    }
    nFormatText(format.c_str(), text, inserts);
    return true;
  } catch (...) {
    return false;
  }
}

bool bFormatVmMessage(uint32_t number, std::u16string* text, ...) noexcept {
  va_list inserts;
  va_start(inserts, text);
  const bool found = bFormatVmMessageV(number, *text, inserts);
  va_end(inserts);
  return found;
}

uint32_t nVmMessageText(uint32_t number, char16_t* buffer, uint32_t length) noexcept {
  if (!buffer || length == 0) return 0;
  try {
    std::u16string text;
    if (!bVmMessageText(number, text)) {
      buffer[0] = 0;
      return 0;
    }
    return CopyCut(text, buffer, length);
  } catch (...) {
    buffer[0] = 0;
    return 0;
  }
}

void SetVmTranslationPath(const char16_t* path) noexcept {
  STranslation& state = Translation();
  state.reader.reset();
  state.bOpenFailed = false;
  state.path = path ? path : u"";
}

const std::u16string& VmTranslationPath() noexcept { return Translation().path; }

void CloseVmTranslation() noexcept {
  Translation().reader.reset();
  Translation().bOpenFailed = false;
}

int32_t nVmComponentCommand(uint32_t command, uintptr_t argument) noexcept {
  switch (command) {
    case kCommandManagerText:
      SetVmTranslationPath(reinterpret_cast<const char16_t*>(argument));
      return 1;
    case kCommandGetMessageText: {
      auto* request = reinterpret_cast<MessageTextRequest*>(argument);
      if (!request) return 0;
      request->result = nVmMessageText(request->number, request->buffer, request->bufferLength);
      return int32_t(request->result);
    }
    case kCommandGetMessageKind:
      return VmMessageTable().GetKind(uint32_t(argument));
    default:
      return 0;
  }
}

int32_t nVmMessageCallback(uint32_t number, char16_t* buffer, uint32_t length, void*) noexcept {
  const CComponentManager* manager = CComponentManager::pCurrent();
  if (!manager || !buffer || length == 0) return 0;
  try {
    CMessageFileReader* reader = pReader(manager->TranslationPath());
    std::u16string text;
    if (!reader || !reader->bGetText(number, text)) return 0;
    CopyCut(text, buffer, length);
    return int32_t(text.size());
  } catch (...) {
    return 0;
  }
}

void ReleaseVmMessages() noexcept {
  delete gpTranslation;
  gpTranslation = nullptr;
}
