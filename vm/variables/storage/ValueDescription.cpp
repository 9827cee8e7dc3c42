/*
 * Fills a debugger's description of a variable: its type, flags, and a display text or raw bytes.
 * bDescribeVariable prefers the variable's own storage and otherwise reads the value into a stack
 * entry; bDescribeStoredValue then picks a helper by type code. An answer of false from there is
 * not final: it sends bDescribeVariable on to bDescribeGeneric, which converts the value to text.
 * Several kinds of held object describe themselves through DescribeForDebugger, whose CVariable
 * form leads back into bDescribeVariable.
 */
#include "vm/variables/storage/ValueDescription.h"

#include <cstdarg>

#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberScope.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/StructInstance.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Answers true so that a null counts as described and the generic text is not tried.
bool bNullText(IValueDescription& description) {
  description.displayText = u"<NULL>";
  return true;
}

// Texts and buffers hand over their bytes: a fixed form its declared room,
// a held string its bytes and terminator (none for a buffer).
bool bRawText(IValueDescription& description, const void* pStorage, const CValueType& type) {
  const uint16_t nCode = type.nCode() & 0xfeff;
  const uint32_t nUnit = nCode == 16 ? 2 : 1;
  // Fixed text lies in the storage itself, so 10 declared characters of code 16 hand over 20
  // bytes, however short the text is.
  if (const uint32_t n = nFixedLength(type)) return description.bTakeRawBytes(pStorage, n * nUnit);
  const char* pText = LoadStorage<const char*>(pStorage);
  // The cast views the local pointer as a CRefString without constructing one, so the reference
  // count stays untouched. A held "abc" gives 6 + 2 = 8 bytes for code 16, 3 + 1 = 4 for code 19
  // and 3 for code 28.
  const uint32_t nBytes = pText ? reinterpret_cast<const CRefString*>(&pText)->nByteLength() : 0;
  const uint32_t nTerminator = nCode == 28 ? 0 : nUnit;
  static const char16_t kEmpty = 0;
  // A null handle hands over just the terminator, or 0 bytes for a buffer. The empty character is
  // 16 bits wide, so it covers a terminator of either size.
  return description.bTakeRawBytes(pText ? pText : reinterpret_cast<const char*>(&kEmpty), nBytes + nTerminator);
}

// A name text: "<" + text + ">", of type 48 when the context's classifier
// takes it for a file name, else 47.
bool bDescribeName(IValueDescription& description, const void* pStorage, const CValueType& type,
                   const CExecContext* pContext) {
  CTypedValue value;
  // Converting to code 16 gives wide text for both name codes. The description's type and text are
  // written only after the steps that can fail, so a false answer leaves them as the caller set
  // them.
  if (ConvertStorageToTypedValue(pStorage, type, &value) != 0 || value.nConvert(16, 0, nullptr) >= 100) return false;
  const char16_t* pszText = nullptr;
  if (value.nGetTextW(&pszText) != 0) return false;
  const std::u16string_view text = pszText ? pszText : u"";
  // Without a context nothing can be classified, and the name gets type 47.
  const bool bFileName = pContext && pContext->nClassifyText(text) == kTextFileName;
  description.type = CValueType(bFileName ? 48 : 47, 0);
  description.displayText = u"<" + std::u16string(text) + u">";
  return true;
}

// A text object (code 30) hands over its content: its text's bytes. When
// nothing can be handed over, message 7120 (parameter 6912) says so; the
// objects of this machine hold their content, so the message of a loader's
// failure (7119) does not arise.
constexpr uint32_t kMsgContentUnavailable = 7120;
constexpr uint32_t kContentUnavailableParameter = 6912;

std::u16string VmMessage(uint32_t nMessage, ...) {
  std::u16string text;
  // An unknown message gives an empty text. The lookup comes before va_start, so this early return
  // leaves no argument list open.
  if (!bGetModuleMessage(VmModuleInfo(), nMessage, text)) return std::u16string();
  va_list arguments;
  va_start(arguments, nMessage);
  std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return formatted;
}

// Answers true even when only the message could be given, which keeps the generic conversion from
// running on a text object.
bool bDescribeTextObject(IValueDescription& description, const void* pStorage) {
  const CStringObject* pObject = LoadStorage<const CStringObject*>(pStorage);
  const CRefString* pText = pObject ? &pObject->Text() : nullptr;
  if (!pText || !description.bTakeRawBytes(pText->pText() ? pText->pText() : "", pText->nByteLength()))
    description.displayText = VmMessage(kMsgContentUnavailable, kContentUnavailableParameter);
  return true;
}

// The description's type becomes the code referring to the class (no
// reference held, as the description's type never holds one).
void SetDescribedClass(IValueDescription& description, uint16_t nCode, CClassDescription* pClass) {
  CValueType type(nCode, 0);
  // The local type is copied before its Release, so the description keeps a bare class pointer,
  // usable only as long as something else holds the class.
  type.SetDescription(pClass);
  description.type = type;
  type.Release();
}

// Null stands for an empty slot as well as for a destroyed or placeholder instance, so callers
// need a single test. The const_cast only suits the slot's constructor; nothing is written here.
CInstance* pLiveInstance(const void* pStorage) {
  CInstance* pInstance = CObjectSlot(static_cast<uint8_t*>(const_cast<void*>(pStorage))).pInstance();
  if (!pInstance || (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder))) return nullptr;
  return pInstance;
}

// "<" + name + ">", expandable.
bool bDescribeNamed(IValueDescription& description, const std::u16string& name) {
  description.nFlags |= kDescriptionExpandable;
  description.displayText = u"<" + name + u">";
  return true;
}

bool bDescribeInstance(IValueDescription& description, const void* pStorage) {
  CInstance* pInstance = pLiveInstance(pStorage);
  if (!pInstance) return bNullText(description);
  // The class comes from the instance, not from the declared type, and codes 37, 4133 and 16421
  // all end up as kVtClassInstance.
  SetDescribedClass(description, kVtClassInstance, pInstance->pDescription());
  return bDescribeNamed(description, pInstance->pDescription()->Name());
}

// An object describes itself through its own slot; a missing one is null.
bool bDescribeObject(IValueDescription& description, IVariable* pObject, CExecContext* pContext, CXError* pError) {
  if (!pObject) return bNullText(description);
  return pObject->DescribeForDebugger(&description, pContext, pError);
}

// Objects held by reference, by the code of their storage.
bool bDescribeHeldObject(IValueDescription& description, uint16_t nCode, const void* pStorage,
                         CExecContext* pContext, CXError* pError) {
  switch (nCode) {
    // Each pointer is loaded as its concrete class and then converted to IVariable*, since that
    // conversion may have to adjust the address. Loading the bytes directly as IVariable* would
    // skip the adjustment.
    case 62: return bDescribeObject(description, LoadStorage<CAssociativeArray*>(pStorage), pContext, pError);
    case 109: return bDescribeObject(description, LoadStorage<CCollectionMemberRef*>(pStorage), pContext, pError);
    case 113: return bDescribeObject(description, LoadStorage<CSequenceContainer*>(pStorage), pContext, pError);
    case 4130: return bDescribeObject(description, LoadStorage<CArray*>(pStorage), pContext, pError);
    case 4132: {
      // The structure describes itself: its name, and a value of its code
      // referring to its description.
      const CStructInstance* pStructure = LoadStorage<CStructInstance*>(pStorage);
      if (!pStructure || !pStructure->pData() || !pStructure->pDescription()) return bNullText(description);
      SetDescribedClass(description, kVtDynamicStructure, pStructure->pDescription());
      return bDescribeNamed(description, pStructure->pDescription()->Name());
    }
    case 0xfe00: {
      description.nFlags |= kDescriptionExpandable;
      auto* pObject = LoadStorage<IVariable*>(pStorage);
      // Here the storage already holds an IVariable*. A null one answers false instead of showing
      // "<NULL>", which leads bDescribeVariable to the generic text.
      return pObject && pObject->DescribeForDebugger(&description, pContext, pError);
    }
    default: {
      // 111: a valid instance describes itself, else by its class name.
      CInstance* pInstance = pLiveInstance(pStorage);
      if (!pInstance) return bNullText(description);
      if (pInstance->DescribeForDebugger(&description, pContext, pError)) return true;
      return bDescribeNamed(description, pInstance->pDescription()->Name());
    }
  }
}

}  // namespace

bool bDescribeStoredValue(IValueDescription& description, const void* pStorage, const CValueType& type,
                          CExecContext* pContext, CXError* pError) noexcept {
  // Flag and type are set before the code is looked at, so they stay set even when the answer is
  // false; bDescribeGeneric has to undo the flag.
  description.nFlags |= kDescriptionHasValue;
  description.type = type;  // a plain copy, no reference taken
  // The mask drops bit 256, so code 272 is handled as 16 and 293 as 37.
  const uint16_t nCode = type.nCode() & 0xfeff;
  switch (nCode) {
    // Type and flag are the whole description for these codes; no text is set.
    case 34: case 35:
      return true;
    case 16: case 19: case 28:
      return bRawText(description, pStorage, type);
    case 20: case 134:
      return bDescribeName(description, pStorage, type, pContext);
    case kTypeSharedData:
      return bDescribeTextObject(description, pStorage);
    case 36: {
      // For this code the type's description must point to a CMemberScope, as the cast is
      // unchecked. The storage is not read, and a missing scope shows "<>".
      auto* pScope = static_cast<CMemberScope*>(type.pDescription());
      description.displayText = u"<" + (pScope ? pScope->Name() : std::u16string()) + u">";
      return true;
    }
    case 37: case 4133: case 16421:
      return bDescribeInstance(description, pStorage);
    case 62: case 109: case 111: case 113: case 4130: case 4132: case 0xfe00:
      return bDescribeHeldObject(description, nCode, pStorage, pContext, pError);
    case 72: case 137: case 4168: case 4233:
      // The type is reset to a default one, yet the answer is true, so these codes never reach the
      // generic conversion.
      description.type = CValueType();
      return true;
    case kVtEnumeration: case kVtCombination: {
      // The set named by the type formats the value.
      const SValueSetServices* pServices = pValueSetServices();
      // Without an installed service the answer is false and the caller falls back to converted
      // text.
      return pServices && pServices->bDescribe &&
             pServices->bDescribe(description, static_cast<const uint8_t*>(pStorage), type);
    }
    default:
      return false;
  }
}

namespace {

// The value formatted as text, its type copied; flag bit 0 cleared.
bool bDescribeGeneric(IValueDescription& description, IVariable* pVariable, CExecContext* pContext,
                      CXError* pError) {
  description.nFlags &= ~uint32_t(kDescriptionHasValue);
  CTypedValue value;
  if (!pVariable->bGetTypedValue(&value, 0, pContext, pError)) return false;
  // The type is taken before the conversion to code 16 changes it: a number shows as text but is
  // still described with its numeric type.
  description.type = CValueType(value.nLowType(), 0);
  if (value.nConvert(16, 0, nullptr) >= 100) return false;
  const char16_t* pszText = nullptr;
  if (value.nGetTextW(&pszText) != 0) return false;
  description.displayText = pszText ? pszText : u"";
  return true;
}

}  // namespace

bool bDescribeVariable(IValueDescription& description, IVariable* pVariable, CExecContext* pContext,
                       CXError* pError) noexcept {
  if (!pVariable) return false;
  const CValueType* pType = pVariable->pGetValueTypeRecord();
  // Both storage and type record are needed for the direct way. If that way then fails, the
  // property is not read here; control goes straight to bDescribeGeneric.
  if (void* pStorage = pVariable->pGetData(); pStorage && pType) {
    if (bDescribeStoredValue(description, pStorage, *pType, pContext, pError)) return true;
  } else {
    CStackEntry entry{};
    const bool bRead = pVariable->bGetPropriete(&entry, pContext, pError, 0);
    // The description is made before the entry is cleared, as it works on the entry's value. The
    // result is kept in bDone so that Clear runs on success and failure alike.
    const bool bDone = bRead && bDescribeStoredValue(description, entry.pValue(), entry.m_type, pContext, pError);
    entry.Clear(pContext);
    if (bDone) return true;
  }
  return bDescribeGeneric(description, pVariable, pContext, pError);
}

// The untyped pointer must have been made from an IValueDescription*, as the calls above do; a
// null one answers false.
bool CVariable::DescribeForDebugger(void* pDescription, CExecContext* pContext, CXError* pError) noexcept {
  return pDescription && bDescribeVariable(*static_cast<IValueDescription*>(pDescription), this, pContext, pError);
}
