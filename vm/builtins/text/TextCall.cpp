#include "vm/builtins/text/TextCall.h"

#include "common/strings/RefStringOperations.h"
#include "common/text/NameHash.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/startup/library/VmInterfaces.h"

namespace {

const SBuiltinCall* pCallRecord(STextCall& call) noexcept {
  return reinterpret_cast<const SBuiltinCall*>(call.pCurrentCall());
}

// The call's result entry emptied; null outside a call.
CStackEntry* pClearedResult(STextCall& call) noexcept {
  const SBuiltinCall* record = pCallRecord(call);
  if (!record || !record->pContext) return nullptr;
  CStackEntry& result = ResultEntry(*record);
  if (result.m_nOwns) result.Clear(record->pContext);
  return &result;
}

bool bNegativeAccepted() noexcept { return (nVmOptionBits() & kAcceptNegativeNumbers) != 0; }

uint16_t nResultType(uint16_t nType) noexcept {
  return nType == kTextAnsi || nType == kTextBuffer ? nType : kTextWide;
}

}  // namespace

void ReturnText(STextCall& call, const CRefString& text, uint16_t nType) noexcept {
  if (CStackEntry* result = pClearedResult(call)) result->SetString(text, nType);
}

void ReturnInteger(STextCall& call, int32_t value) noexcept {
  if (CStackEntry* result = pClearedResult(call)) result->SetInt32(value);
}

void ReturnTruth(STextCall& call, bool value) noexcept {
  if (CStackEntry* result = pClearedResult(call)) result->SetBoolean(value ? 1 : 0);
}

void ReturnEmpty(STextCall& call, uint16_t nType) noexcept { ReturnText(call, CRefString(), nResultType(nType)); }

int nMakeEot(CRefString* out, bool bWide) noexcept {
  out->Release();
  return bWide ? InitWideChar(out, kEndOfText) : InitAnsiChar(out, char(kEndOfText));
}

void ReturnEot(STextCall& call, const void*, const void*, uint16_t nType) noexcept {
  const bool bWide = nType == kTextWide || nType == kTextWidePointer;
  if (!bWide && nType != kTextAnsi && nType != kTextAnsiPointer) return;
  CRefString eot;
  nMakeEot(&eot, bWide);
  ReturnText(call, eot, bWide ? kTextWide : kTextAnsi);
}

void ReturnEotFor(STextCall& call, uint16_t nType) noexcept {
  ReturnEot(call, nullptr, nullptr, nType == kTextAnsi || nType == kTextBuffer ? kTextAnsi : kTextWide);
}

void ReportTextError(STextCall& call, uint32_t id, int32_t parameter) noexcept { SetHeldError(&call, id, parameter); }

void ReturnForShortLength(STextCall& call, int32_t n, uint16_t nType) noexcept {
  if (n < 0 && !bNegativeAccepted()) {
    ReportTextError(call, kErrNegativeLength, kErrorParameter1024);
    ReturnEotFor(call, nType);
    return;
  }
  ReturnEmpty(call, nType);
}

int32_t nPositionToIndex(STextCall& call, int32_t position, const STextArg& arg) noexcept {
  if (position >= 1) return position - 1;
  if (position == 0 || bNegativeAccepted()) return 0;
  ReportTextError(call, kErrBadPosition, position);
  ReturnEotFor(call, arg.nType);
  return position;
}

SUnifiedArgs::~SUnifiedArgs() { ReleaseUnifiedArgs(*this); }

void ReleaseUnifiedArgs(SUnifiedArgs& block) noexcept {
  for (int32_t i = 0; i < block.nTemporaries; ++i) block.temporaries[i].Release();
  block.nTemporaries = 0;
}

uint16_t nCommonTextType(const STextArg* const* args, int32_t count) noexcept {
  uint16_t nType = kTextNone;
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t nCode = args[i]->nType;
    if (nCode == kTextWide) return kTextWide;
    if (nCode == kTextAnsi || nCode == kTextBuffer) nType = kTextAnsi;
  }
  return nType;
}

int nToTextType(const STextArg& arg, uint16_t nType, CRefString* out) noexcept {
  return nConvertStringType(arg.text, arg.nType, out, nType);
}

uint16_t nUnifyStringArgsTo(SUnifiedArgs& block, const STextArg* const* args, int32_t count, uint16_t nType) noexcept {
  ReleaseUnifiedArgs(block);
  if (count > SUnifiedArgs::kMaxArgs) count = SUnifiedArgs::kMaxArgs;
  block.nType = nType;
  for (int32_t i = 0; i < count; ++i) {
    const STextArg& arg = *args[i];
    if (arg.nType == nType || nType == kTextNone) {
      block.values[i] = &arg.text;
      continue;
    }
    CRefString& temporary = block.temporaries[block.nTemporaries++];
    if (!arg.bIsString() || nToTextType(arg, nType, &temporary) != 0) temporary.Release();
    block.values[i] = &temporary;
  }
  return nType;
}

uint16_t nUnifyStringArgs(SUnifiedArgs& block, const STextArg* const* args, int32_t count) noexcept {
  return nUnifyStringArgsTo(block, args, count, nCommonTextType(args, count));
}

uint16_t nUnifyStringArgs2(SUnifiedArgs& block, const STextArg& a, const STextArg& b) noexcept {
  const STextArg* args[] = {&a, &b};
  return nUnifyStringArgs(block, args, 2);
}

uint16_t nUnifyStringArgs1(SUnifiedArgs& block, const STextArg& a) noexcept {
  const STextArg* args[] = {&a};
  return nUnifyStringArgs(block, args, 1);
}

uint32_t nTextHashWide(const CRefString& text) noexcept {
  return nHashDjb2(text.pszGet(), int32_t(text.nWideLength()));
}

uint32_t nTextHashAnsi(const CRefString& text) noexcept {
  uint32_t h = 5381;
  const char* units = text.pszGetA();
  for (uint32_t i = 0, n = text.nByteLength(); i < n; ++i)
    h = h * 33 + uint32_t(int32_t(static_cast<signed char>(units[i])));
  return h;
}

uint32_t nTextKey(const STextArg& arg, const CRefString& unified, bool bWide) noexcept {
  if (arg.nIdentity) return arg.nIdentity;
  return bWide ? nTextHashWide(unified) : nTextHashAnsi(unified);
}
