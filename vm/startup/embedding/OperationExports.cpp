// Translated texts for the host, into result record 0 or the context's text
// field, and text-form conversions of a handle's results and error
// messages: the 8-bit form of a wide text or the wide form of an 8-bit one,
// made only when the target form is still empty. It works on the handle's
// own channel, outside the call protocol.
#include <cstdint>
#include <string>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/Channel.h"
#include "vm/startup/embedding/TranslatedTexts.h"

using namespace embedding;

namespace {

enum : uint32_t {
  kOperationText = 1,
  kOperationLibraryText = 2,
  kOperationTextToContext = 3,
  kOperationLibraryTextToContext = 4,
  kOperationRecordZero = 5,
  kOperationErrorBlock = 6,
  kOperationRecordN = 7,
};
constexpr uint32_t kOperationUnknown = 1;
constexpr uint32_t kCodePage1252 = 1252;

bool bConvertRecord(SResultRecord& record, uint32_t kind) noexcept {
  if (kind == kKindAnsiText) {
    if (pReadPointer(record.bytes, kRecordAnsiText)) return true;
    const CRefString& wide = record.wide;
    if (record.ansi.nAssignConverted(wide.pszGet(), int32_t(wide.nWideLength()), 0, kCodePage1252, 0, '?') != 0)
      return false;
    WritePointer(record.bytes, kRecordAnsiText, record.ansi.pszGetA());
    return true;
  }
  if (kind == kKindWideText) {
    if (pReadPointer(record.bytes, kRecordWideText)) return true;
    const CRefString& ansi = record.ansi;
    if (record.wide.nAssignMultiByte(ansi.pszGetA(), int32_t(ansi.nByteLength()), kCodePage1252, 0) != 0) return false;
    WritePointer(record.bytes, kRecordWideText, record.wide.pszGet());
    return true;
  }
  return false;
}

uint32_t nConvertRecord(SChannel& channel, uint32_t kind, uint32_t number) noexcept {
  if (number > channel.extra.size()) return kApiValueRefused;
  SResultRecord& record = number == 0 ? channel.first : channel.extra[number - 1];
  if (!bConvertRecord(record, kind)) return kApiFailed;
  channel.bCopyToHost();
  return kApiOk;
}

// Operations 1 to 4: the text of a number, of the project (library null)
// or of a named library, into record 0 or into the context's text field.
uint32_t nTranslatedText(SChannel& channel, const char16_t* library, uint32_t number, bool toContext) noexcept {
  CExecContext* context = pCallContext(&channel);
  std::u16string text;
  CXError error;
  bool found = false;
  try {
    found = bGetLibraryText(context, text, library, number, &error);
    if (found && toContext) {
      if (!context) return kApiFailed;
      context->m_sHostText = text;
      return kApiOk;
    }
  } catch (...) {
    found = false;
  }
  if (!found) {
    SetErrorBlock(channel.handle, error);
    return kApiFailed;
  }
  CRefString wide;
  if (wide.nAssignWide(text.c_str(), int32_t(text.size())) != 0) return kApiFailed;
  channel.ClearResults();
  channel.first.SetWideText(wide);
  return channel.bCopyToHost() ? kApiOk : kApiValueRefused;
}

// A library name comes as the address of a wide text.
const char16_t* pszLibraryName(uint32_t kind) noexcept {
  const char16_t* name = reinterpret_cast<const char16_t*>(uintptr_t(kind));
  return name ? name : u"";
}

}  // namespace

KP_EXPORT uint32_t nKSEOperation(void* handle, uint32_t operation, uint32_t kind, uint32_t argument) noexcept {
  SChannel* channel = pChannelOf(handle);
  if (!channel) return kApiFailed;
  switch (operation) {
    case kOperationText:
      return nTranslatedText(*channel, nullptr, kind, false);
    case kOperationLibraryText:
      return nTranslatedText(*channel, pszLibraryName(kind), argument, false);
    case kOperationTextToContext:
      return nTranslatedText(*channel, nullptr, kind, true);
    case kOperationLibraryTextToContext:
      return nTranslatedText(*channel, pszLibraryName(kind), argument, true);
    case kOperationRecordZero:
      return nConvertRecord(*channel, kind, 0);
    case kOperationRecordN:
      return nConvertRecord(*channel, kind, argument);
    case kOperationErrorBlock:
      if (kind == kKindAnsiText) return bMakeAnsiMessage(handle) ? kApiOk : kApiFailed;
      if (kind == kKindWideText) return bMakeWideMessage(handle) ? kApiOk : kApiFailed;
      return kApiFailed;
    default:
      return kOperationUnknown;
  }
}
