// Runs the two call instructions of language functions with operands and a
// stack taken from the input: a few integer arguments, an argument count
// that may lie, and the call's operand bytes (component, element, overload,
// result flag, call flags). A test component answers with a handful of
// functions, one of which leaves the error level the input asks for. Every
// call either runs or is refused; the stack comes back balanced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/component/ComponentBase.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

// Assembles a short program from the input and runs it on a fresh context: an empty entry, the
// integer arguments, the count the input claims, the call with its operands, and a return. The
// call finds its element in a table fed by SComponent, whose records lead to the handlers Sum,
// Syntax and Level. Handlers read arguments through an array of pointers and write to the stack
// entry beneath the arguments. The component and the library object live for the whole process, so
// the error object is reset after a run.
constexpr int32_t kComponent = 9;
constexpr uint8_t kOpPushEmpty = 11, kOpPushInt32 = 163, kOpReturn = 0;
// Operand bytes of opcode 32 and of opcode 109 (code version 600).
constexpr size_t kMaxArguments = 30, kCallOperands = 9, kCallExOperands = 16;

class CLibrary final : public CComponentBase {
 public:
  CLibrary() { TakeErrorObject(); }
  void Destroy(uint32_t) noexcept override {}
};
CLibrary& Library() {
  static CLibrary* pLibrary = new CLibrary;
  return *pLibrary;
}

// With two arguments the index is -2 - 1 = -3, the entry just under them. The cast makes the count
// signed before it is negated.
CStackEntry& Result(CElementCallRecord* pCall) { return pCall->pContext->m_pStackTop[-int32_t(pCall->nArgCount) - 1]; }
int32_t Argument(void** pp, uint32_t i) {
  int32_t n = 0;
  if (pp[i]) std::memcpy(&n, pp[i], sizeof n);
  return n;
}
void Sum(CElementCallRecord* pCall, CComponentBase*, void** pp) {
  // Unsigned, so that a sum such as 0x7FFFFFFF + 1 wraps instead of overflowing a signed integer.
  uint32_t n = 0;
  // Element 4 is declared with 25 integers, the other elements that use Sum with two. The loop
  // also stops at nArgCount, since fewer may have been passed.
  const uint32_t nDeclared = pCall->nElement == 4 ? 25 : 2;
  for (uint32_t i = 0; i < nDeclared && i < pCall->nArgCount; ++i) n += uint32_t(Argument(pp, i));
  Result(pCall).SetInt32(int32_t(n));
}
void Syntax(CElementCallRecord* pCall, CComponentBase*, void**) { Result(pCall).SetInt32(int32_t(pCall->nSyntax)); }
// Leaves the level its argument names (once: a retry or a new look-up
// then succeeds).
void Level(CElementCallRecord*, CComponentBase* pInterface, void** pp) {
  static int nCalls = 0;
  if (++nCalls % 2) pInterface->pGetError()->nLevel = Argument(pp, 0);
}

const uint32_t kTwoInts[] = {0, 8, 8}, kInt[] = {0, 8}, kReal[] = {0, 12}, kText[] = {0, 16};
// One word precedes the parameter words, hence 26 for 25 parameters.
uint32_t kMany[26];

struct SComponent final : IComponentElementSource {
  SComponent() {
    for (uint32_t& n : kMany) n = 8;
    // The order of these calls numbers the elements from 0, and Sum relies on the 25-integer one
    // being number 4.
    Add({{Sum, kTwoInts, 2}});
    Add({{Syntax, kInt, 1}, {Syntax, kReal, 1}, {Syntax, kText, 1}});
    Add({{Sum, kTwoInts, 0x82}});
    Add({{Level, kInt, 1}, {nullptr, kInt, 1}});
    Add({{Sum, kMany, 25}});
  }
  struct SDef {
    ElementHandlerFn pfn;
    const uint32_t* pSignature;
    uint32_t nFlags;
  };
  void Add(std::vector<SDef> defs) {
    std::vector<SOverloadEntry> entries;
    for (const SDef& def : defs)
      entries.push_back({reinterpret_cast<uintptr_t>(def.pfn), {}, reinterpret_cast<uintptr_t>(def.pSignature),
                         def.nFlags});
    syntaxes.push_back(std::move(entries));
  }
  bool bLoadComponentElementTables(int32_t nNumber, uint32_t, void*, SComponentEntry* pEntry,
                                   CXError* pError) noexcept override {
    if (nNumber != kComponent) {
      if (pError) pError->nLevel = 3, pError->nCode = 3005;
      return false;
    }
    records.clear();
    for (size_t i = 0; i < syntaxes.size(); ++i) {
      SElementRecord record{};
      // Element 1 with its three overloads gives 1 | 9 << 16 | 3 << 24 = 0x03090001.
      record.id = uint32_t(i) | uint32_t(kComponent) << 16 | uint32_t(syntaxes[i].size()) << 24;
      // The record points into the vectors of syntaxes, so these must not change once a table has
      // been loaded.
      record.word28 = reinterpret_cast<uintptr_t>(syntaxes[i].data());
      records.push_back(record);
    }
    pEntry->pLibrary = &Library();
    pEntry->nFunctionCount = uint32_t(records.size());
    pEntry->pFunctions = records.data();
    return true;
  }
  const char16_t* pszComponentName(int32_t) noexcept override { return u"Fuzz"; }
  CComponentBase* pManagerLibraryObject(int32_t) noexcept override { return &Library(); }
  int32_t nPlatformCode() noexcept override { return 0; }
  const char16_t* pszPlatformName() noexcept override { return u""; }
  std::vector<std::vector<SOverloadEntry>> syntaxes;
  std::vector<SElementRecord> records;
};

void NoEnd(uint32_t) noexcept {}

void Push(std::vector<uint8_t>& code, uint8_t nOpcode, const uint8_t* pOperand, size_t n) {
  code.push_back(nOpcode);
  code.insert(code.end(), pOperand, pOperand + n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 6) return 0;
  static SComponent component;
  InterpreterHooks().EndProgram = NoEnd;
  const uint8_t nOpcode = (pData[0] & 1) ? 109 : 32;
  const size_t nArguments = pData[1] % (kMaxArguments + 1);
  const uint8_t* pCount = pData + 2;
  pData += 6;
  nSize -= 6;
  std::vector<uint8_t> code = {kOpPushEmpty};
  // Stops early when fewer than four bytes are left, so fewer than nArguments may be pushed; the
  // count pushed next is the input's own and is not adjusted.
  for (size_t i = 0; i < nArguments && nSize >= 4; ++i, pData += 4, nSize -= 4) Push(code, kOpPushInt32, pData, 4);
  Push(code, kOpPushInt32, pCount, 4);
  const size_t nOperands = nOpcode == 32 ? kCallOperands : kCallExOperands;
  // Operands the input is too short for stay zero, so the call keeps its full operand length and
  // the return opcode is not taken for an operand.
  uint8_t abOperands[kCallExOperands] = {};
  std::memcpy(abOperands, pData, nSize < nOperands ? nSize : nOperands);
  Push(code, nOpcode, abOperands, nOperands);
  code.push_back(kOpReturn);

  CComponentElementTable table(component, nullptr, 0);
  CExecContext context;
  if (!context.bReserveStack()) return 0;
  context.m_pElementTable = &table;
  const std::unique_ptr<uint8_t[]> pAccepted = pAcceptCode(code.data(), uint32_t(code.size()));
  SCodeBlock block;
  block.pCode = pAccepted.get();
  block.nSize = uint32_t(code.size());
  block.nCodeVersion = 600;
  CRunningCode running(&block, 0);
  CStackEntry result{};
  context.bRunInstance(&running, nullptr, &result, false);
  if (result.m_nOwns) result.Clear(&context);
  if (context.nStackDepth() != 0) abort();
  context.m_pElementTable = nullptr;
  // Level may have left an error in the shared library object, which the next input would
  // otherwise find.
  Library().pGetError()->Reset();
  return 0;
}
