// Runs damaged byte code: instructions of the jump, local and constant
// forms with operand bytes taken from the input, jump offsets that may
// point anywhere, and the code cut short anywhere at its end. Every such
// code either runs or is refused as an invalid instruction; nothing is
// read or run outside the code and its guard.
//
// The code is made of units that mostly leave the stack as they found it
// (those that take slots the frame may not hold are refused), and a
// jump offset that would land inside the code lands on the start of a
// unit at or after its target, so that every run ends: the input still
// reaches every target outside the code (before its start, at its end,
// past its guard) and every cut.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/AcceptedCode.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// One unit: its opcode bytes in order, each followed by its operand bytes
// ('d' 4, 'w' 2, 'b' 1, 'j' a 4-byte jump offset, 'r' 12 bytes of a typed
// real constant).
struct SUnit {
  const char* pszLayout;  // opcode numbers and operand letters, as "163 d 70"
};

const SUnit kUnits[] = {
    {"20 j"},                      // jump
    {"163 d 163 d 191 j"},         // fused integer compare-jump
    {"213 w 213 w 197 j"},         // fused real compare-jump
    {"213 w 163 d 195 j"},         // compare-jump by its general path
    {"163 d 156 j"},               // jump on a zero
    {"131 b j"},                   // jump by kind
    {"112 j"},                     // loop step without a loop
    {"163 d 158 w"},               // store into a local
    {"162 w 70"},                  // push a local, pop
    {"216 w"},                     // step a local
    {"154 w w"},                   // copy a local
    {"75 r 70"},                   // typed constant, pop
    {"0"},                         // end
    // Stack counts and depths from the input, which may reach below the
    // frame: each is refused, or runs inside it.
    {"163 d 87 b"},                // store down by a count
    {"87 b"},                      // store down on whatever the frame holds
    {"70"},                        // pop
    {"132"},                       // pop an unused value
    {"98 w"},                      // convert the top
    {"81 b"},                      // list item
    {"246 b"},                     // duplicate a slot below
    {"134"},                       // inline integer add
    {"45"},                        // general add
    {"158 w"},                     // store into a local
    {"191 j"},                     // fused compare-jump
    {"244 0 j"},                   // browse by key (two slots)
    {"244 5 j"},                   // browse between bounds (four slots)
    {"244 6 j"},                   // browse by value (three slots)
    {"244 11 j"},                  // walk of a collection (one slot)
    {"89 3 1 1 w j"},              // counted loop on a local (three slots)
    {"83 b b"},                    // bitwise operation, a range's kind
    {"3 w"},                       // set up a local from the top
    {"7 22"},                      // join with a separator (three slots)
    {"7 28"},                      // join onto a member (two slots)
    {"7 53"},                      // share into a value object (two slots)
    {"58"},                        // the top slot made the current object
    {"111 8 0"},                   // instance test of the top slot
};

struct SReader {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() noexcept {
    if (!n) return 0;
    --n;
    return *p++;
  }
};

// Appends a unit; the offsets of its jump operands go to pJumps.
void AddUnit(std::vector<uint8_t>& code, const SUnit& unit, SReader& in, std::vector<uint32_t>* pJumps) {
  for (const char* s = unit.pszLayout; *s;) {
    if (*s == ' ') {
      ++s;
      continue;
    }
    if (*s >= '0' && *s <= '9') {
      uint32_t n = 0;
      while (*s >= '0' && *s <= '9') n = n * 10 + uint32_t(*s++ - '0');
      code.push_back(uint8_t(n));
      continue;
    }
    const char c = *s++;
    if (c == 'j') pJumps->push_back(uint32_t(code.size()));
    if (c == 'r') {  // a real (type 12, 8-byte form) whose bytes come from the input
      const uint8_t abHead[] = {12, 0, 2, 0};
      code.insert(code.end(), abHead, abHead + 4);
      for (int i = 0; i < 8; ++i) code.push_back(in.Byte());
      continue;
    }
    const int nBytes = c == 'b' ? 1 : c == 'w' ? 2 : 4;
    for (int i = 0; i < nBytes; ++i) code.push_back(in.Byte());
  }
}

void NoEnd(uint32_t) noexcept {}

struct SLocal {
  alignas(8) uint8_t storage[32] = {};
  CVariable* p = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 2) return 0;
  InterpreterHooks().EndProgram = NoEnd;
  SReader in{pData + 1, nSize - 1};
  const uint32_t nCut = pData[0] % 8;
  std::vector<uint8_t> code;
  std::vector<uint32_t> starts, jumps;
  while (in.n && code.size() < 4096) {
    starts.push_back(uint32_t(code.size()));
    AddUnit(code, kUnits[in.Byte() % (sizeof kUnits / sizeof kUnits[0])], in, &jumps);
  }
  code.resize(code.size() > nCut ? code.size() - nCut : 0);
  const int64_t nCodeSize = int64_t(code.size());
  // Forward only inside the code: onto the first unit start at or after
  // the target and past the jump.
  for (uint32_t nAt : jumps) {
    if (nAt + 4 > code.size()) continue;
    int32_t nOffset;
    std::memcpy(&nOffset, &code[nAt], 4);
    const int64_t nTarget = int64_t(nAt) + 4 + nOffset;
    if (nTarget < 0 || nTarget >= nCodeSize) continue;
    int64_t nStart = nCodeSize;
    for (uint32_t n : starts)
      if (n >= nTarget && n > nAt) {
        nStart = n;
        break;
      }
    nOffset = int32_t(nStart - (int64_t(nAt) + 4));
    std::memcpy(&code[nAt], &nOffset, 4);
  }

  const std::unique_ptr<uint8_t[]> pAccepted = pAcceptCode(code.data(), uint32_t(code.size()));
  if (!pAccepted) return 0;
  SCodeBlock block;
  block.pCode = pAccepted.get();
  block.nSize = uint32_t(code.size());
  block.nCodeVersion = 600;
  SLocal locals[2];
  const uint16_t anTypes[2] = {12, 8};
  CExecContext context;
  if (!context.bReserveStack()) return 0;
  {
    CRunningCode running(&block, 2);
    for (uint32_t i = 0; i < 2; ++i) {
      locals[i].p = pAllocVariable(CValueType(anTypes[i], 0), locals[i].storage, nullptr, 0);
      CXError error;
      locals[i].p->bInitVariable(0, nullptr, &error);
      running.SetLocal(i, locals[i].p);
    }
    CStackEntry result{};
    context.bRunInstance(&running, nullptr, &result, false);
    if (result.m_nOwns) result.Clear(&context);
  }
  for (SLocal& local : locals) {
    local.p->FreeVariableStorage();
    local.p->Release();
  }
  return 0;
}
