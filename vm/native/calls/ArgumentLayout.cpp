/*
 * Turns the arguments of a language call into the row of 32-bit words a native function receives.
 * bLayOut checks the count, pushes the object and hidden result pointers, then sends each stack
 * slot through bPushArgument, which dereferences, picks a type, converts and hands over to
 * bPushNull or bPushValue. All words go through bPush, which guards the capacity. Texts and
 * buffers are copied into blocks held in m_copies, and the words hold their addresses, so the
 * words are usable only until the next bLayOut or the end of the layout.
 */
#include "vm/native/calls/ArgumentLayout.h"

#include <cstring>
#include <new>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/calls/MemoryCopy.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

// Clears bit 0x100 of a type code, so variants differing only in that bit compare equal: 292
// (0x124) becomes 36 (0x24).
constexpr uint16_t kTypeMask = 0xfeff;

uint16_t nNormalisedDeclaredType(uint16_t nCode) noexcept {
  switch (nCode) {
    case kNativeWideInt32: return kNativeInt32;
    case kNativeWideText: return kNativeString;
    case kNativeWord80: return kNativeWideChar;
    default: return nCode;
  }
}

// The largest declared size of a text, in characters or bytes.
constexpr uint32_t kMaxDeclaredUnits = 0x10000;

// The declared text or buffer size of a parameter, in bytes (0 when none).
uint32_t nDeclaredBytes(uint16_t nType, uint32_t nParameters) noexcept {
  if (nType != kNativeString && nType != kNativeAnsiString && nType != kNativeBuffer) return 0;
  // The size is capped before doubling: 20 declared units are 40 bytes for a kNativeString and 20
  // for the other two types, and 70000 units count as 65536.
  const uint32_t nUnits = nParameters < kMaxDeclaredUnits ? nParameters : kMaxDeclaredUnits;
  return nType == kNativeString ? nUnits * 2 : nUnits;
}

bool bIsStructureCode(uint16_t nCode) noexcept {
  return nCode == kNativeStructure || nCode == kNativeStructureValue || nCode == kNativeStructureInstance;
}

}  // namespace

uint16_t nUndeclaredArgumentType(uint16_t nValueCode) noexcept {
  // Without a declaration the value alone decides the width. Code 9 goes as a single 4-byte
  // integer here, whereas a parameter declared as 9 takes two words.
  switch (nValueCode & kTypeMask) {
    case 1: return kNativeBoolean;
    case 4: case 5: case 8: case 9: case 14: case 15: return kNativeInt32;
    case 10: case 12: case 13: return kNativeReal64;
    case 11: return kNativeReal32;
    case 16: return kNativeString;
    case 17: return kNativeChar;
    case 19: return kNativeAnsiString;
    case 28: return kNativeBuffer;
    case 81: return kNativeWideChar;
    case kNativeStructure: case kNativeStructureInstance: return kNativeStructure;
    default: return kNativeNone;
  }
}

uint16_t nDeclaredArgumentType(const CApiDescription* pDescription, int32_t i) noexcept {
  auto& parameters = const_cast<CApiDescription*>(pDescription)->Parameters();
  if (i < 0 || i >= parameters.nCount()) return kNativeNone;
  return nNormalisedDeclaredType(parameters.pAt(i)->Type().nCode() & kTypeMask);
}

bool CArgumentLayout::bPush(uint32_t nWord) noexcept {
  // Refuses without setting an error; bLayOut notices that and reports the position of the
  // argument that did not fit.
  if (m_nWords >= kMaxArgumentWords) return false;
  m_words[m_nWords++] = nWord;
  return true;
}

bool CArgumentLayout::bPushCopy(const void* pText, uint32_t nBytes, uint32_t nRoom) noexcept {
  // The larger of content and declared room, plus two bytes that stay zero as the terminator. Ten
  // bytes of text with a declared room of 40 allocate 42 bytes; with no declared size they
  // allocate 12.
  const uint32_t nSize = (nRoom > nBytes ? nRoom : nBytes) + 2;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[nSize]());
  if (!copy) return false;
  if (nBytes) std::memcpy(copy.get(), pText, nBytes);
  // Taken before ownership moves into m_copies. Moving the pointer does not move the block, so the
  // address stays right even when the vector grows.
  const uint32_t nAddress = uint32_t(reinterpret_cast<uintptr_t>(copy.get()));
  try {
    m_copies.push_back(std::move(copy));
  } catch (...) {
    return false;
  }
  // The copy is already owned by the layout here, so if registering or pushing fails,
  // ReleaseCopies still frees it.
  return bRegisterKnownBlock(m_copies.back().get(), nSize) && bPush(nAddress);
}

void CArgumentLayout::ReleaseCopies() noexcept {
  // Blocks are unregistered before they are freed; otherwise the register would go on accepting
  // addresses in released memory.
  for (const auto& copy : m_copies) UnregisterKnownBlock(copy.get());
  m_copies.clear();
}

bool CArgumentLayout::bPushNull(uint16_t nDeclared, int32_t nPosition, uint16_t nValueCode, CXError* pError) noexcept {
  switch (nDeclared) {
    case 0: case 1: case 8: case 11: case 16: case 17: case 19: case 28: case 81: return bPush(0);
    // A null of an 8-byte type still fills two words, or every later argument would sit one word
    // too early.
    case 9: case 12: return bPush(0) && bPush(0);
    default:
      SetVmError(pError, kErrArgumentNotPassable, nPosition, int32_t(nValueCode & kTypeMask));
      return false;
  }
}

bool CArgumentLayout::bPushValue(const CStackEntry& slot, uint16_t nType, uint32_t nDeclaredSize, int32_t nPosition,
                                 CXError* pError) noexcept {
  switch (nType) {
    case kNativeBoolean: case kNativeInt32: case kNativeReal32: return bPush(slot.Get<uint32_t>());
    // The low-offset half goes first, then the half at byte 4, which keeps the value's memory
    // order in the argument area.
    case kNativeInt64: case kNativeReal64: return bPush(slot.Get<uint32_t>()) && bPush(slot.Get<uint32_t>(4));
    case kNativeString: case kNativeAnsiString: case kNativeBuffer: {
      const auto* pText = reinterpret_cast<const CRefString*>(slot.pValue());
      return bPushCopy(pText->pText(), pText->nByteLength(), nDeclaredSize);
    }
    // Sign-extended to the full word, so -1 becomes 0xFFFFFFFF; the wide character below is
    // zero-extended, so 0xFFFF stays 0x0000FFFF.
    case kNativeChar: return bPush(uint32_t(int32_t(slot.Get<int8_t>())));
    case kNativeWideChar: return bPush(uint32_t(slot.Get<uint16_t>()));
    default:
      SetVmError(pError, kErrArgumentNotPassable, nPosition, int32_t(slot.nKind()));
      return false;
  }
}

bool CArgumentLayout::bPushArgument(CStackEntry& slot, uint16_t nDeclared, uint32_t nDeclaredSize, int32_t nPosition,
                                    CExecContext* pContext, CXError* pError) noexcept {
  // Must come first: the code and the null test below have to see the value itself and not a
  // reference to it.
  if (slot.nDereference(0, pContext, pError) == 0) return false;
  const uint16_t nValueCode = slot.nCode();
  if (slot.bIsNull()) return bPushNull(nDeclared, nPosition, nValueCode, pError);
  const uint16_t nType = nDeclared ? nDeclared : nUndeclaredArgumentType(nValueCode);
  if (nType == kNativeNone || bIsStructureCode(nType)) {
    // Structures are not passed by this machine yet: refused like any
    // other value that has no native form.
    SetVmError(pError, kErrArgumentNotPassable, nPosition, int32_t(nValueCode & kTypeMask));
    return false;
  }
  // Converts the stack slot itself, so the slot holds the native type afterwards. nValueCode was
  // read earlier, which lets the error name the type the value had before.
  if (!bConvertInPlace(&slot, nType, pContext, nullptr)) {
    ReportConversionFailure(pError, uint16_t(nValueCode & kTypeMask), nType, kUelArgumentConversion);
    return false;
  }
  return bPushValue(slot, nType, nDeclaredSize, nPosition, pError);
}

bool CArgumentLayout::bLayOut(const CApiDescription* pDescription, const SNativeArguments& arguments, void* pObject,
                              void* pHiddenResult, CExecContext* pContext, CXError* pError) noexcept {
  m_nWords = 0;
  // Drops the copies of an earlier layout, so one object can serve several calls, but addresses
  // from the previous call end here.
  ReleaseCopies();
  // Arguments before the first native position are not passed: 5 arguments with the first native
  // one at position 3 leave 3.
  const int32_t nNative = arguments.nCount - arguments.nFirstPosition + 1;
  auto& parameters = const_cast<CApiDescription*>(pDescription)->Parameters();
  const int32_t nDeclaredCount = parameters.nCount();
  // A description that declares no parameters accepts any count, and the values then choose their
  // types. Otherwise, with the first position at 2, two native arguments against three declared
  // report position 4.
  if (nDeclaredCount > 0 && nNative != nDeclaredCount) {
    // The first position that has no partner on the other side.
    const int32_t nPosition = arguments.nFirstPosition + (nNative < nDeclaredCount ? nNative : nDeclaredCount);
    SetVmError(pError, kErrArgumentNotPassable, nPosition, 0);
    return false;
  }
  // The order is fixed: object pointer, hidden result pointer, then the arguments. Either pointer
  // takes no word when it is null.
  bool bDone = (!pObject || bPush(uint32_t(reinterpret_cast<uintptr_t>(pObject)))) &&
               (!pHiddenResult || bPush(uint32_t(reinterpret_cast<uintptr_t>(pHiddenResult))));
  for (int32_t i = 0; bDone && i < nNative; ++i) {
    const int32_t nPosition = arguments.nFirstPosition + i;
    const uint16_t nDeclared = nDeclaredArgumentType(pDescription, i);
    const uint32_t nSize = i < nDeclaredCount ? nDeclaredBytes(nDeclared, parameters.pAt(i)->Type().nParameters()) : 0;
    CStackEntry& slot = arguments.pFirst[nPosition - 1];
    bDone = bPushArgument(slot, nDeclared, nSize, nPosition, pContext, pError);
    // A refusal without an error: the area is full or no memory is left.
    if (!bDone && pError && !pError->bIsError())
      SetVmError(pError, kErrArgumentNotPassable, nPosition, int32_t(slot.nKind()));
  }
  // Nothing partial survives a refusal: the words are dropped together with the copies they point
  // to.
  if (!bDone) {
    m_nWords = 0;
    ReleaseCopies();
  }
  return bDone;
}
