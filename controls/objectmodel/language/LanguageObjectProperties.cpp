// The property operations that every language object inherits: its name,
// its value through the direct getter, the geometry and state read through
// the direct getters, the full name and the greyed state.
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/language/ILanguageObject.h"
#include "controls/objectmodel/language/NotAvailable.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/language/ValueReceiver.h"

namespace {

// States of property 22 and the greyed pairs they form.
enum FieldState : int32_t {
  kStateActive = 0,
  kStateReadOnly = 1,
  kStateGreyedReadOnly = 3,
  kStateGreyed = 4,
};

// Code pages and the Windows character sets they map to.
struct CharSetOfCodePage {
  uint32_t codePage;
  int32_t charSet;
};
constexpr CharSetOfCodePage kCharSets[] = {
    {0, 127},     {874, 222},   {932, 128},   {936, 134},   {949, 129},   {950, 136},
    {1250, 238},  {1251, 204},  {1252, 0},    {1253, 161},  {1254, 162},  {1255, 177},
    {1256, 178},  {1257, 186},  {1258, 163},  {1361, 130},  {65001, 65001},
};
constexpr int32_t kNoCharSet = -1;
constexpr uint32_t kPropertyCharSet = 121;
constexpr uint32_t kPropertyState = 22;

}  // namespace

int32_t nCharsetOfCodePage(uint32_t codePage) noexcept {
  for (const CharSetOfCodePage& entry : kCharSets)
    if (entry.codePage == codePage) return entry.charSet;
  return kNoCharSet;
}

ILanguageObject* ILanguageObject::SetProperty0(CTypedValue* value) noexcept {
  // Texts give their characters directly; other values are converted.
  CTypedValue text(*value);
  const char16_t* name = nullptr;
  if (text.nGetTextW(&name) != 0 || !name) {
    const uint32_t westernCodePage = 1252;
    if (text.nConvert(kTypeOwnWideText, 0, &westernCodePage) != 0 || text.nGetTextW(&name) != 0) return this;
  }
  SetName(name);
  return this;
}

ILanguageObject* ILanguageObject::GetProperty0(CTypedValue* out) noexcept {
  out->SetString(pszGetName());
  return this;
}

ILanguageObject* ILanguageObject::GetProperty1(CTypedValue* out) noexcept {
  CTypedValueReceiver receiver(out);
  GetValueDirect(&receiver);
  return this;
}

ILanguageObject* ILanguageObject::GetProperty8(CTypedValue* out) noexcept {
  out->SetInt32(nGetXDirect());
  return this;
}
ILanguageObject* ILanguageObject::GetProperty9(CTypedValue* out) noexcept {
  out->SetInt32(nGetYDirect());
  return this;
}
ILanguageObject* ILanguageObject::GetProperty10(CTypedValue* out) noexcept {
  out->SetInt32(nGetHeightDirect());
  return this;
}
ILanguageObject* ILanguageObject::GetProperty11(CTypedValue* out) noexcept {
  out->SetInt32(nGetWidthDirect());
  return this;
}
ILanguageObject* ILanguageObject::GetProperty24(CTypedValue* out) noexcept {
  out->SetBoolean(bGetVisibleDirect() != 0);
  return this;
}
ILanguageObject* ILanguageObject::GetProperty26(CTypedValue* out) noexcept {
  out->SetInt32(nGetTypeDirect());
  return this;
}
ILanguageObject* ILanguageObject::GetProperty73(CTypedValue* out) noexcept {
  out->SetBoolean(bGetExistsDirect() != 0);
  return this;
}

// Property 64 is property 40 under a second name.
ILanguageObject* ILanguageObject::SetProperty64(CTypedValue* value) noexcept { return SetProperty40(value); }
ILanguageObject* ILanguageObject::GetProperty64(CTypedValue* out) noexcept { return GetProperty40(out); }

ILanguageObject* ILanguageObject::GetProperty136(CTypedValue* out) noexcept {
  char16_t* fullName = nullptr;
  GetFullName(&fullName);
  out->SetString(fullName ? fullName : u"");
  HStrFree(&fullName);
  return this;
}

ILanguageObject* ILanguageObject::GetProperty211(CTypedValue* out) noexcept {
  CTypedValue state;
  int32_t value = 0;
  if (!bGetPropertyThroughTable(this, kPropertyState, &state)) return nPropertyNotAvailable(out);
  state.nGetInt32(&value);
  out->SetBoolean(value == kStateGreyedReadOnly || value == kStateGreyed);
  return this;
}

ILanguageObject* ILanguageObject::SetProperty211(CTypedValue* value) noexcept {
  CTypedValue state;
  int32_t current = 0, greyed = 0;
  if (!bGetPropertyThroughTable(this, kPropertyState, &state)) return nPropertyNotAvailable(value);
  state.nGetInt32(&current);
  value->nGetInt32(&greyed);
  bool readOnly = current == kStateReadOnly || current == kStateGreyedReadOnly;
  int32_t next = readOnly ? (greyed ? kStateGreyedReadOnly : kStateReadOnly) : (greyed ? kStateGreyed : kStateActive);
  state.SetInt32(next);
  bSetPropertyThroughTable(this, kPropertyState, &state, nullptr);
  return this;
}

void ILanguageObject::SetCharSetFromCodePage(uint32_t codePage) noexcept {
  int32_t charSet = nCharsetOfCodePage(codePage);
  if (charSet != kNoCharSet) {
    CTypedValue value;
    value.SetInt32(charSet);
    bSetPropertyThroughTable(this, kPropertyCharSet, &value, nullptr);
  }
  if (CXError* pending = pTakePendingError()) pending->Release();
  ClearNotAvailable();
}
