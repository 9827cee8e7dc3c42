#include "vm/code/containers/ContainerInfo.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/encoding/Guid.h"
#include "common/text/CodePages.h"
#include "vm/code/containers/ContainerFormat.h"

namespace {

// Fixed-size reads that notice a block ending too early.
class CBlockReader {
 public:
  explicit CBlockReader(CBinaryStream& block) : m_block(block) {}
  uint16_t U16() { return bHave(2) ? m_block.ReadInt16() : 0; }
  uint32_t U32() { return bHave(4) ? m_block.ReadInt32() : 0; }
  uint64_t U64() { return bHave(8) ? m_block.ReadInt64() : 0; }
  void Text(std::u16string& text) { m_ok = m_ok && bReadText(m_block, text); }
  void Bytes(std::vector<uint8_t>& bytes) {
    uint32_t n = U32();
    if (!bHave(n)) return;
    bytes.resize(n);
    if (n) m_ok = m_block.ReadBytes(bytes.data(), n);
  }
  bool bOk() const { return m_ok; }
  CBinaryStream& Block() { return m_block; }
  bool bHave(uint64_t n) {
    if (m_block.nRemaining() < n) m_ok = false;
    return m_ok;
  }

 private:
  CBinaryStream& m_block;
  bool m_ok = true;
};

void ReadStringMode(CBlockReader& in, SContainerInfo& info) {
  uint32_t start = in.Block().nPosition();
  uint32_t size = in.U32();
  in.U32();  // block version
  uint32_t mode = in.U32();
  uint32_t attributes = in.U32();
  if (!in.bOk() || size < 16) return;
  info.characterMode = mode;
  info.attributeWord = attributes;
  uint64_t end = uint64_t{start} + size;
  in.Block().bSetPosition(end > in.Block().nSize() ? in.Block().nSize() : static_cast<uint32_t>(end));
}

}  // namespace

bool bReadText(CBinaryStream& block, std::u16string& text) {
  // Most texts fit a small buffer and are decoded once; a longer one is
  // measured, then read again.
  char16_t small[256];
  uint32_t start = block.nPosition();
  int32_t count = block.nReadWide(small, 256, kStringRecordOrAnsi, kCodePage1252);
  if (count < 1) return false;
  if (count <= 256) {
    text.assign(small, static_cast<size_t>(count) - 1);
    return true;
  }
  block.bSetPosition(start);
  count = block.nReadWide(nullptr, -1, kStringRecordOrAnsi, kCodePage1252);
  if (count < 1) return false;
  text.assign(static_cast<size_t>(count), u'\0');
  if (block.nReadWide(text.data(), count, kStringRecordOrAnsi, kCodePage1252) != count) return false;
  text.resize(static_cast<size_t>(count) - 1);
  return true;
}

bool bReadContainerInfo(CBinaryStream& block, uint32_t version, SContainerInfo& info) {
  using namespace kvl;
  CBlockReader in(block);
  for (int i = 1; i <= 5; ++i) in.Text(info.texts[i]);
  // Before the runtime version was stored, every container ran on this one.
  info.requiredRuntime = kRuntimeVersion;
  if (version >= kVerInfoData1) {
    in.Bytes(info.data1);
    in.Bytes(info.libraryList);
  }
  if (version >= kVerRuntime) {
    info.requiredRuntime = in.U32();
    in.Text(info.texts[6]);
    in.Text(info.texts[7]);
  }
  if (version >= kVerStamp) {
    info.numberA = in.U32();
    info.stamp = in.U64();
  }
  if (version >= kVerShortText) {
    in.Text(info.shortText);
    if (info.shortText.size() > 10) info.shortText.resize(10);
    info.numberB = in.U32();
    info.numberC = in.U32();
  }
  if (version >= kVerIdentity) {
    info.numberD = in.U32();
    std::u16string guid;
    in.Text(guid);
    KGuid value{};
    if (TextToGuid(&value, guid.c_str())) std::memcpy(info.identity, &value, sizeof info.identity);
  }
  if (version >= kVerNumberE) info.numberE = in.U32();
  if (version >= kVerOptions) {
    info.options = in.U32();
    in.Text(info.texts[8]);
  }
  if (version >= kVerSmallNumbers)
    for (uint16_t& n : info.smallNumbers) n = in.U16();
  if (version >= kVerValueG) {
    in.U32();  // read and dropped
    info.numberF = in.U32();
    info.valueG = in.U64();
  }
  if (version >= kVerInfoData2) {
    info.data2Offset = in.U64();
    info.data2Size = in.U32();
  }
  if (version >= kVerTexts9) {
    in.Text(info.texts[9]);
    in.Text(info.texts[10]);
  }
  if (version >= kVerText11) in.Text(info.texts[11]);
  if (version >= kVerTexts12) {
    in.Text(info.texts[12]);
    in.Text(info.texts[13]);
  }
  if (version >= kVerText14) in.Text(info.texts[14]);
  if (version >= kVerNumberH) info.numberH = in.U32();
  if (version >= kVerNumberList) {
    uint32_t n = in.U32();
    if (in.bHave(uint64_t{n} * 4)) {
      info.numberList.resize(n);
      for (uint32_t& item : info.numberList) item = in.U32();
    }
  }
  if (version >= kVerText15) in.Text(info.texts[15]);
  if (version >= kVerNumberI) info.numberI = in.U32();
  if (version >= kVerStringMode) {
    ReadStringMode(in, info);
  } else {
    // Code of containers older than the string mode block is 8-bit.
    info.characterMode = 1;
    info.attributeWord = 16;
  }
  if (version >= kVerInfoData3) in.Bytes(info.data3);
  return in.bOk();
}
