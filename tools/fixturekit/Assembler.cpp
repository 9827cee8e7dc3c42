/*
 * Turns assembly text into code bytes in one pass over the lines, followed by a finishing step.
 * bLine sends each line to a directive, a label or an instruction, and bOperand writes operands
 * straight into the output. Jumps to labels and quoted texts get four zero bytes and an entry in a
 * pending list, because their targets are not known yet. bFinish fills these in and appends the
 * texts behind the code, so it must run once, after the last line. The first error ends the
 * assembly and is reported with its line number.
 */
#include "tools/fixturekit/Assembler.h"

#include <charconv>
#include <cstring>
#include <map>
#include <sstream>

#include "tools/fixturekit/AssemblerTables.h"

namespace {

// A jump whose label may be defined further down; bFinish writes the real offset over the zero
// field.
struct SFixup {
  uint32_t nField;  // position of the s32 offset
  std::string label;
  // Kept so that a missing label is reported at the jump, not at the last line read.
  size_t nLine;
};

// A quoted operand waiting for its place behind the code. bWide selects 16-bit characters,
// otherwise the bytes are stored as written.
struct SPendingText {
  uint32_t nField;
  std::string text;  // UTF-8 as written
  bool bWide;
};

// Holds the state of one assembly: labels, open fixups and texts. The output belongs to the caller
// and must outlive the object.
class CAssembler {
 public:
  CAssembler(uint32_t nVersion, SAssembledCode* pOut) : m_pOut(pOut) { pOut->nCodeVersion = nVersion; }

  bool bLine(const std::string& line, size_t nLine);
  bool bFinish();
  const std::string& Error() const { return m_error; }

 private:
  // Returns false so that callers can write return bFail(...). The message takes the current
  // m_nLine.
  bool bFail(const std::string& reason) {
    m_error = "line " + std::to_string(m_nLine) + ": " + reason;
    return false;
  }
  // Writes the low nBytes bytes, lowest first: 0x1234 in two bytes gives 34 12. nBytes must not
  // exceed 8, since a larger shift of a 64-bit value is undefined; EmitSigned covers the wider
  // fields.
  void Emit(uint64_t nValue, uint32_t nBytes) {
    for (uint32_t i = 0; i < nBytes; ++i) m_pOut->bytes.push_back(uint8_t(nValue >> (8 * i)));
  }
  // A signed number sign-extended to nBytes.
  void EmitSigned(int64_t nValue, uint32_t nBytes) {
    for (uint32_t i = 0; i < nBytes; ++i) m_pOut->bytes.push_back(uint8_t(i < 8 ? uint64_t(nValue) >> (8 * i) : (nValue < 0 ? 0xff : 0)));
  }
  // The position of the next byte, which serves labels, fixups and line marks alike.
  uint32_t nHere() const { return uint32_t(m_pOut->bytes.size()); }
  bool bDirective(const std::vector<std::string>& tokens);
  bool bInstruction(const std::vector<std::string>& tokens);
  bool bOperand(const std::string& token, char cDefault);
  bool bNumber(const std::string& text, int64_t* pOut);

  SAssembledCode* m_pOut;
  std::map<std::string, uint32_t> m_labels;
  std::vector<SFixup> m_fixups;
  std::vector<SPendingText> m_texts;
  std::string m_error;
  size_t m_nLine = 0;
};

// Splits a line into tokens; quoted texts stay whole (with their quotes).
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  bool bQuoted = false;
  for (char c : line) {
    // A semicolon starts a comment only outside quotes, so a text may contain one.
    if (!bQuoted && c == ';') break;
    // The quote stays in the token, which lets bOperand recognise a text and keeps an empty one
    // from vanishing as an empty token.
    if (c == '"') bQuoted = !bQuoted;
    if (!bQuoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

std::u16string Wide(const std::string& utf8) {
  std::u16string text;
  // The unsigned loop variable matters: byte 0xE9 becomes 0x00E9, where a signed char would be
  // extended to 0xFFE9.
  for (unsigned char c : utf8) text += char16_t(c);  // the kit's texts are plain ASCII/Latin-1
  return text;
}

// One operand of a fixed layout: its kind and, for raw bytes, their count.
struct SOperandSpec {
  char cKind;
  uint32_t nRawBytes;
};

// The operands of a fixed layout, in order ('F' is a u32 from version 300).
std::vector<SOperandSpec> FixedOperands(const char* pszLayout, uint32_t nVersion) {
  std::vector<SOperandSpec> operands;
  for (const char* p = pszLayout; *p; ++p) {
    if (*p == ' ') continue;
    // Below version 300 the operand is left out altogether, so the same mnemonic then takes one
    // operand fewer.
    if (*p == 'F') {
      if (nVersion >= 300) operands.push_back({'d', 0});
      continue;
    }
    uint32_t nCount = 0;
    // Reads the decimal count after the letter: "r12" gives kind r with 12 raw bytes, and a letter
    // without digits gets 0.
    for (const char* q = p + 1; *q >= '0' && *q <= '9'; ++q) nCount = nCount * 10 + uint32_t(*q - '0');
    operands.push_back({*p, nCount});
    while (p[1] >= '0' && p[1] <= '9') ++p;
  }
  return operands;
}

bool bHexBytes(const std::string& hex, std::vector<uint8_t>* pOut) {
  if (hex.size() % 2) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned nByte = 0;
    const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, nByte, 16);
    // The end pointer is compared too, because from_chars accepts a valid start: "1g" would
    // otherwise pass as 1.
    if (result.ec != std::errc() || result.ptr != hex.data() + i + 2) return false;
    pOut->push_back(uint8_t(nByte));
  }
  return true;
}

// A decimal text as an integer of units and the number of decimals (up to
// 18 digits, enough for the kit's constants).
bool bScaled(const std::string& text, int64_t* pValue, uint32_t* pnScale) {
  // The digits are gathered as if there were no point, and those after it are counted: "-1.25"
  // gives -125 with scale 2. A second point is refused, and so is a text without any digit.
  int64_t value = 0;
  uint32_t nScale = 0;
  bool bNegative = false, bPoint = false, bDigit = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 0 && c == '-') {
      bNegative = true;
    } else if (c == '.' && !bPoint) {
      bPoint = true;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      bDigit = true;
      if (bPoint) ++nScale;
    } else {
      return false;
    }
  }
  *pValue = bNegative ? -value : value;
  *pnScale = nScale;
  return bDigit;
}

}  // namespace

bool CAssembler::bNumber(const std::string& text, int64_t* pOut) {
  // The length test leaves a bare "0x" to the decimal branch, which stops at the x and fails.
  const bool bHex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* pBegin = text.data() + (bHex ? 2 : 0);
  const char* pEnd = text.data() + text.size();
  const auto result = std::from_chars(pBegin, pEnd, *pOut, bHex ? 16 : 10);
  // The whole text must be used up, so "12a" is no number; a value beyond 64 signed bits fails as
  // well.
  return result.ec == std::errc() && result.ptr == pEnd;
}

bool CAssembler::bOperand(const std::string& token, char cDefault) {
  std::string kind, value = token;
  const size_t nColon = token.find(':');
  // A token that starts with a quote or @ has no prefix, since a colon inside it belongs to the
  // text or the label.
  if (nColon != std::string::npos && token[0] != '"' && token[0] != '@') {
    kind = token.substr(0, nColon);
    value = token.substr(nColon + 1);
  } else {
    // Without a prefix the layout's letter decides. Where there is none, the caller passes '?',
    // which matches no kind below, so such an operand must name its kind.
    kind = std::string(1, cDefault);
  }
  if (kind == "b" || kind == "w" || kind == "d") {
    int64_t n = 0;
    if (!bNumber(value, &n)) return bFail("bad number " + value);
    Emit(uint64_t(n), kind == "b" ? 1 : (kind == "w" ? 2 : 4));
    return true;
  }
  if (kind == "j") {
    if (!value.empty() && value[0] == '@') {
      // The field's position is noted before the zeros are written, so the fixup points at its
      // first byte.
      m_fixups.push_back({nHere(), value.substr(1), m_nLine});
      Emit(0, 4);
      return true;
    }
    int64_t n = 0;
    if (!bNumber(value, &n)) return bFail("bad jump " + value);
    // A plain number is written as it stands, as the offset itself; only labels are computed.
    Emit(uint64_t(n), 4);
    return true;
  }
  if (kind == "t" || kind == "n") {
    if (!value.empty() && value[0] == '"') {
      if (value.size() < 2 || value.back() != '"') return bFail("unterminated text");
      // The quotes are cut off here; kind t asks for a wide text, n for an 8-bit one.
      m_texts.push_back({nHere(), value.substr(1, value.size() - 2), kind == "t"});
      Emit(0, 4);
      return true;
    }
    int64_t n = 0;
    if (!bNumber(value, &n)) return bFail("bad text address " + value);
    Emit(uint64_t(n), 4);
    return true;
  }
  if (kind == "r") {
    std::vector<uint8_t> bytes;
    if (!bHexBytes(value, &bytes)) return bFail("bad raw bytes " + value);
    m_pOut->bytes.insert(m_pOut->bytes.end(), bytes.begin(), bytes.end());
    return true;
  }
  if (kind == "f64") {
    double d = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), d);
    if (result.ec != std::errc()) return bFail("bad real " + value);
    uint64_t nBits;
    // Copies the bit pattern of the double, so that Emit writes it out lowest byte first.
    std::memcpy(&nBits, &d, sizeof nBits);
    Emit(nBits, 8);
    return true;
  }
  if (kind == "i64") {
    int64_t n = 0;
    if (!bNumber(value, &n)) return bFail("bad number " + value);
    Emit(uint64_t(n), 8);
    return true;
  }
  if (kind == "cy" || kind == "dec") {
    int64_t units = 0;
    uint32_t nScale = 0;
    if (!bScaled(value, &units, &nScale)) return bFail("bad decimal " + value);
    if (kind == "cy") {
      if (nScale > 6) return bFail("currency has at most 6 decimals");
      // Brings the number to units of a millionth: 1.25 arrives as 125 with scale 2 and becomes
      // 1250000, stored in ten bytes.
      for (uint32_t i = nScale; i < 6; ++i) units *= 10;
      EmitSigned(units, 10);
      return true;
    }
    // The decimal form takes 18 bytes: this byte, the scale, then the signed units in 16 bytes.
    // Here the scale is stored, so the units are not multiplied.
    m_pOut->bytes.push_back(38);
    m_pOut->bytes.push_back(uint8_t(nScale));
    EmitSigned(units, 16);
    return true;
  }
  return bFail("unknown operand kind " + kind);
}

bool CAssembler::bDirective(const std::vector<std::string>& tokens) {
  const std::string& name = tokens[0];
  const std::string rest = tokens.size() > 1 ? tokens[1] : "";
  int64_t n = 0;
  // The number test is part of the condition, so a directive with a malformed number falls through
  // to the error at the end.
  if (name == ".version" && bNumber(rest, &n)) {
    m_pOut->nCodeVersion = uint32_t(n);
  } else if (name == ".kind" && bNumber(rest, &n)) {
    m_pOut->nKind = uint16_t(n);
  } else if (name == ".name") {
    m_pOut->elementName = Wide(rest);
  } else if (name == ".code") {
    m_pOut->codeName = Wide(rest);
  } else if (name == ".line" && bNumber(rest, &n)) {
    // Marks the position of whatever is emitted next, so the directive goes before the
    // instructions of its line.
    m_pOut->lines.push_back({nHere(), uint16_t(n)});
  } else if (name == ".bytes") {
    for (size_t i = 1; i < tokens.size(); ++i)
      if (!bHexBytes(tokens[i], &m_pOut->bytes)) return bFail("bad bytes " + tokens[i]);
  } else {
    return bFail("bad directive " + name);
  }
  return true;
}

bool CAssembler::bInstruction(const std::vector<std::string>& tokens) {
  const uint32_t nVersion = m_pOut->nCodeVersion;
  int nOpcode = -1;
  int64_t nNumber = 0;
  // Any number from 0 to 255 stands for the opcode itself; anything else is looked up as a
  // mnemonic.
  const bool bByNumber = bNumber(tokens[0], &nNumber) && nNumber >= 0 && nNumber < 256;
  if (bByNumber) {
    nOpcode = int(nNumber);
  } else {
    // The lookup uses the table of the version in force at this line, and the lowest opcode with
    // that name wins.
    for (int i = 0; i < 256 && nOpcode < 0; ++i)
      if (tokens[0] == OpcodeInfo(nVersion, uint8_t(i)).pszName) nOpcode = i;
  }
  if (nOpcode < 0) return bFail("no opcode " + tokens[0] + " in the table of version " + std::to_string(nVersion));
  Emit(uint32_t(nOpcode), 1);
  const SOpcodeInfo& info = OpcodeInfo(nVersion, uint8_t(nOpcode));
  // Layouts that begin with ! or ? give no operand list, so neither the count nor the kinds are
  // checked for them.
  const bool bFixed = info.pszLayout[0] != '!' && info.pszLayout[0] != '?';
  // A number in place of a mnemonic writes raw bytes: its operands are free.
  const bool bChecked = bFixed && !bByNumber;
  // An opcode given by number still takes default kinds from a fixed layout, although its operand
  // count is not checked.
  const std::vector<SOperandSpec> operands = bFixed ? FixedOperands(info.pszLayout, nVersion) : std::vector<SOperandSpec>();
  if (bChecked && tokens.size() - 1 != operands.size())
    return bFail(std::string(info.pszName) + " takes " + std::to_string(operands.size()) + " operands, not " +
                 std::to_string(tokens.size() - 1));
  for (size_t i = 1; i < tokens.size(); ++i) {
    const uint32_t nStart = nHere();
    // Operands beyond the layout get '?' and therefore need a written kind.
    const SOperandSpec spec = i - 1 < operands.size() ? operands[i - 1] : SOperandSpec{'?', 0};
    if (!bOperand(tokens[i], spec.cKind)) return false;
    // Measured from the bytes written, since the length of a raw operand is known only after its
    // hex text is read.
    if (bChecked && spec.cKind == 'r' && nHere() - nStart != spec.nRawBytes)
      return bFail(std::string(info.pszName) + " takes " + std::to_string(spec.nRawBytes) + " raw bytes");
  }
  return true;
}

bool CAssembler::bLine(const std::string& line, size_t nLine) {
  m_nLine = nLine;
  const std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty()) return true;
  // Directives are tested before labels, so a label cannot start with a point.
  if (tokens[0][0] == '.') return bDirective(tokens);
  // A label must stand alone on its line; it names the position of the next byte emitted.
  if (tokens.size() == 1 && tokens[0].back() == ':') {
    const std::string label = tokens[0].substr(0, tokens[0].size() - 1);
    // emplace keeps the first definition, and its result reveals a repeated one.
    if (!m_labels.emplace(label, nHere()).second) return bFail("label " + label + " defined twice");
    return true;
  }
  return bInstruction(tokens);
}

bool CAssembler::bFinish() {
  std::vector<uint8_t>& bytes = m_pOut->bytes;
  for (const SFixup& fixup : m_fixups) {
    const auto found = m_labels.find(fixup.label);
    if (found == m_labels.end()) {
      m_nLine = fixup.nLine;
      return bFail("no label " + fixup.label);
    }
    // Offsets count from the end of the four-byte field: a field at 10 and a label at 4 give 4 -
    // 14 = -10.
    const int32_t nOffset = int32_t(found->second) - int32_t(fixup.nField + 4);
    for (int i = 0; i < 4; ++i) bytes[fixup.nField + i] = uint8_t(uint32_t(nOffset) >> (8 * i));
  }
  // Taken before the texts are appended, so neither they nor their padding count as code.
  m_pOut->nCodeSize = nHere();
  for (const SPendingText& text : m_texts) {
    if (text.bWide && nHere() % 2) Emit(0, 1);  // wide texts start on an even byte
    const uint32_t nPosition = nHere();
    // Fields are reached by index, because appending texts may move the buffer. The value is the
    // text's position from the start of bytes.
    for (int i = 0; i < 4; ++i) bytes[text.nField + i] = uint8_t(nPosition >> (8 * i));
    // Noted so that Relocate can later turn this position into an address; jump offsets are
    // relative and need no entry.
    m_pOut->relocations.push_back(text.nField);
    m_pOut->texts.push_back({text.nField, Wide(text.text), text.bWide});
    if (text.bWide) {
      for (char16_t c : Wide(text.text)) Emit(c, 2);
      // Ends the wide text with a 16-bit zero; an 8-bit text gets a single zero byte.
      Emit(0, 2);
    } else {
      bytes.insert(bytes.end(), text.text.begin(), text.text.end());
      Emit(0, 1);
    }
  }
  return true;
}

void SAssembledCode::Relocate() {
  const auto nBase = uint32_t(reinterpret_cast<uintptr_t>(bytes.data()));
  for (uint32_t nField : relocations) {
    uint32_t nValue = 0;
    std::memcpy(&nValue, bytes.data() + nField, 4);
    nValue += nBase;
    std::memcpy(bytes.data() + nField, &nValue, 4);
  }
  // Emptying the list keeps a second call from adding the base again.
  relocations.clear();
}

bool bAssemble(const std::string& text, uint32_t nCodeVersion, SAssembledCode* pOut, std::string* pError) {
  *pOut = SAssembledCode{};
  // The assembler writes straight into *pOut, so after a failure it holds what was assembled up to
  // the error.
  CAssembler assembler(nCodeVersion, pOut);
  std::istringstream lines(text);
  std::string line;
  size_t nLine = 0;
  while (std::getline(lines, line))
    if (!assembler.bLine(line, ++nLine)) {
      *pError = assembler.Error();
      return false;
    }
  // A missing label shows only here, once every line has been read.
  if (!assembler.bFinish()) {
    *pError = assembler.Error();
    return false;
  }
  return true;
}
