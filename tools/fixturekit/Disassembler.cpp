#include "tools/fixturekit/Disassembler.h"

#include <cstdio>
#include <cstring>

#include "tools/fixturekit/AssemblerTables.h"

namespace {

class CReader {
 public:
  CReader(const uint8_t* pCode, uint32_t nSize, uint32_t nPosition, uint32_t nVersion, SInstruction* pOut)
      : m_pCode(pCode), m_nSize(nSize), m_nPosition(nPosition), m_nVersion(nVersion), m_pOut(pOut) {}

  bool bNumber(char cKind) {
    const uint32_t nBytes = cKind == 'b' ? 1 : (cKind == 'w' ? 2 : 4);
    if (!bHave(nBytes)) return false;
    uint32_t nValue = 0;
    for (uint32_t i = 0; i < nBytes; ++i) nValue |= uint32_t(m_pCode[m_nPosition + i]) << (8 * i);
    m_nPosition += nBytes;
    m_pOut->operands.push_back({cKind, nValue, {}});
    m_nLast = nValue;
    return true;
  }
  bool bRaw(uint32_t nBytes) {
    if (nBytes == 0) return true;
    if (!bHave(nBytes)) return false;
    SOperand operand{'r', nBytes, {}};
    operand.bytes.assign(m_pCode + m_nPosition, m_pCode + m_nPosition + nBytes);
    m_nPosition += nBytes;
    m_pOut->operands.push_back(std::move(operand));
    return true;
  }
  bool bRepeat(const char* pszKinds, uint32_t nTimes) {
    for (uint32_t i = 0; i < nTimes; ++i)
      for (const char* p = pszKinds; *p; ++p)
        if (!bNumber(*p)) return false;
    return true;
  }
  // A fixed layout of tokens.
  bool bLayout(const char* pszLayout) {
    for (const char* p = pszLayout; *p; ++p) {
      if (*p == ' ') continue;
      if (*p == 'F') {
        if (m_nVersion >= 300 && !bNumber('d')) return false;
      } else if (*p == 'r') {
        uint32_t n = 0;
        while (p[1] >= '0' && p[1] <= '9') n = n * 10 + uint32_t(*++p - '0');
        if (!bRaw(n)) return false;
      } else if (!bNumber(*p)) {
        return false;
      }
    }
    return true;
  }
  uint32_t nLast() const { return m_nLast; }
  uint32_t nPosition() const { return m_nPosition; }

 private:
  bool bHave(uint32_t n) const { return m_nPosition <= m_nSize && m_nSize - m_nPosition >= n; }
  const uint8_t* m_pCode;
  uint32_t m_nSize;
  uint32_t m_nPosition;
  uint32_t m_nVersion;
  SInstruction* m_pOut;
  uint32_t m_nLast = 0;
};

bool bTypedConstant(CReader& r) {
  if (!r.bNumber('w')) return false;
  const uint32_t nType = r.nLast();
  if (!r.bNumber('w')) return false;
  const uint32_t nForm = r.nLast();
  if (nForm == 1) return r.bRaw(10);
  if (nForm == 2) return r.bLayout("d d");
  if (nForm == 0 && nType == 13) return r.bRaw(18);
  if (nForm == 0 && nType == 28) return r.bNumber('d') && r.bRaw(r.nLast());
  return true;
}

bool bForEachStart(CReader& r) {
  static const char* const kOperands[] = {"", "wwwdddddd", "wdddddd", "wdddd", "wdddd", "wdwwdddddd"};
  if (!r.bNumber('b')) return false;
  const uint32_t nKind = r.nLast();
  if (nKind >= 1 && nKind <= 5 && !r.bLayout(kOperands[nKind])) return false;
  return r.bNumber('j');
}

bool bLoopNext(CReader& r) {
  if (!r.bNumber('b')) return false;
  const uint32_t nKind = r.nLast();
  if (!r.bNumber('j')) return false;
  switch (nKind) {
    case 10: case 14: case 39: case 40: return r.bNumber('w');
    case 24: case 28: case 41: case 42: return r.bNumber('d');
    case 44: return r.bNumber('b') && r.bRaw(16);
    default: return true;
  }
}

// The counter form, the limit and step kinds, the form's operands, a u32
// for each integer limit or step of kind 2 (an enclosing loop's counter),
// in the order they are read (step before limit, but after the counter's
// operands), then the exit offset.
bool bForStart(CReader& r) {
  constexpr uint32_t kEnclosingCounter = 2;
  uint32_t anKinds[3];
  for (uint32_t& nKind : anKinds) {
    if (!r.bNumber('b')) return false;
    nKind = r.nLast();
  }
  const uint32_t nForm = anKinds[0], nLimit = anKinds[1], nStep = anKinds[2];
  if (nForm == 2 && !r.bLayout("d d")) return false;
  if ((nForm == 3 || nForm == 4) && !r.bNumber('w')) return false;
  const bool bInteger = nForm >= 1 && nForm <= 3;
  if (bInteger && nForm != 1 && nStep == kEnclosingCounter && !r.bNumber('d')) return false;
  if (bInteger && nLimit == kEnclosingCounter && !r.bNumber('d')) return false;
  return r.bNumber('j');
}

bool bSpecial(CReader& r, const char* pszForm) {
  const std::string form = pszForm;
  if (form == "typed") return bTypedConstant(r);
  if (form == "raw") return r.bNumber('w') && r.bRaw(nRawConstantSize(uint8_t(r.nLast())));
  if (form == "forstart") return bForStart(r);
  if (form == "forint") return r.bNumber('w') && (r.nLast() != 0xfffe || r.bLayout("d d")) && r.bNumber('j');
  if (form == "foreach") return bForEachStart(r);
  if (form == "loopnext") return bLoopNext(r);
  if (form == "memberpath") return r.bLayout("t d b") && r.bRepeat("w", r.nLast());
  if (form == "memberkind") return r.bNumber('b') && r.bRepeat("www", r.nLast());
  if (form == "debug") return r.bNumber('b') && (r.nLast() != 1 || r.bNumber('j'));
  if (form == "altcall") return r.bLayout("d d d t d b") && r.bRepeat("d", r.nLast()) && r.bNumber('d');
  if (form == "blob") return r.bNumber('d') && r.bRaw(r.nLast());
  if (form == "instanceof") return r.bNumber('w') && (r.nLast() != 37 || r.bLayout("t d"));
  if (form == "instanceof2") return r.bNumber('w') && (r.nLast() != 37 || r.bLayout("t d t d"));
  if (form == "memberalt") return r.bNumber('b') && r.bRepeat("d", r.nLast()) && r.bLayout("w d d");
  if (form == "newarray") return r.bLayout("b d") && r.bRaw(r.nLast());
  if (form == "pushtext") {
    if (!r.bNumber('b')) return false;
    return r.nLast() == 0 ? r.bNumber('d') : r.bLayout("d d d");
  }
  return false;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// The mnemonic, or the opcode number when an earlier opcode of the table
// has the same mnemonic (so that the text assembles to this byte).
std::string OpcodeText(uint32_t nCodeVersion, uint8_t nOpcode) {
  const std::string name = OpcodeInfo(nCodeVersion, nOpcode).pszName;
  for (int i = 0; i < nOpcode; ++i)
    if (name == OpcodeInfo(nCodeVersion, uint8_t(i)).pszName) return "0x" + Hex({nOpcode});
  return name;
}

}  // namespace

bool bDecodeInstruction(const uint8_t* pCode, uint32_t nSize, uint32_t nOffset, uint32_t nCodeVersion,
                        SInstruction* pOut, std::string* pReason) {
  *pOut = SInstruction{};
  if (nOffset >= nSize) {
    *pReason = "no instruction at the end of the code";
    return false;
  }
  pOut->nOffset = nOffset;
  pOut->nOpcode = pCode[nOffset];
  const SOpcodeInfo& info = OpcodeInfo(nCodeVersion, pOut->nOpcode);
  CReader reader(pCode, nSize, nOffset + 1, nCodeVersion, pOut);
  bool bDone;
  if (info.pszLayout[0] == '?') {
    *pReason = std::string("operands of ") + info.pszName + " are not known";
    return false;
  }
  bDone = info.pszLayout[0] == '!' ? bSpecial(reader, info.pszLayout + 1) : reader.bLayout(info.pszLayout);
  if (!bDone) {
    *pReason = std::string("the code ends inside ") + info.pszName;
    return false;
  }
  pOut->nLength = reader.nPosition() - nOffset;
  return true;
}

std::string InstructionText(const SInstruction& instruction, uint32_t nCodeVersion) {
  std::string text = OpcodeText(nCodeVersion, instruction.nOpcode);
  for (const SOperand& operand : instruction.operands) {
    text += ' ';
    text += operand.cKind;
    text += ':';
    if (operand.cKind == 'r')
      text += Hex(operand.bytes);
    else if (operand.cKind == 'j')
      text += std::to_string(int32_t(operand.nValue));
    else
      text += std::to_string(operand.nValue);
  }
  return text;
}

bool bDisassemble(const std::vector<uint8_t>& code, uint32_t nCodeVersion, std::string* pText, std::string* pReason) {
  pText->clear();
  uint32_t nOffset = 0;
  const uint32_t nSize = uint32_t(code.size());
  while (nOffset < nSize) {
    SInstruction instruction;
    if (!bDecodeInstruction(code.data(), nSize, nOffset, nCodeVersion, &instruction, pReason)) return false;
    *pText += InstructionText(instruction, nCodeVersion);
    *pText += '\n';
    nOffset += instruction.nLength;
  }
  return true;
}
