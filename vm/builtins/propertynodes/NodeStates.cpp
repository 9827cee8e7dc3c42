// The saved state of access nodes: the target's name, then its readable
// properties, or for a window and a context object its children, each with
// the saved state of a node made for it.
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/TypedValueRecord.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/builtins/propertynodes/LanguageTarget.h"

namespace {

constexpr uint32_t kWindowStateTag = 1;
constexpr uint32_t kChildStateTag = 2;
constexpr uint32_t kContextObjectStateTag = 4;
// Never saved: it names the object, not a value of it.
constexpr int32_t kUnsavedProperty = 56;

bool bWriteEmptyBlock(CBinaryStream& stream) noexcept {
  return stream.nEndSizedBlock(stream.nBeginSizedBlock()) == 4;
}

// One property's block: its 16-bit id and the value in its tagged form.
bool bWriteProperty(CBinaryStream& stream, int32_t nId, const CTypedValue& value) noexcept {
  std::vector<uint8_t> record;
  if (!bWriteTypedValueRecord(value, &record)) return false;
  const uint32_t nBlock = stream.nBeginSizedBlock();
  const bool bWritten = stream.WriteInt16(uint16_t(nId)) && stream.WriteBytes(record.data(), uint32_t(record.size()));
  stream.nEndSizedBlock(nBlock);
  return bWritten;
}

// Writes the children an enumeration hands out. A child of control type 1
// reaching the first entry, of control type 0 reaching the second, and a
// child that names no object are left out; so is one that is neither a
// control nor an object of its own properties.
class CChildStates final : public IChildVisitor {
 public:
  explicit CChildStates(CBinaryStream& stream) noexcept : m_stream(stream) {}

  void OnChild(const SEnumeratedChild& child) noexcept override {
    if (child.pObject && child.pObject->nGetControlType() != 1) Write(child);
  }
  void OnOtherChild(const SEnumeratedChild& child) noexcept override {
    if (child.pObject && child.pObject->nGetControlType() != 0) Write(child);
  }
  // The closing 0; true when every write went through.
  bool bEnd() noexcept { return m_stream.WriteInt32(0) && m_bWritten; }

 private:
  void Write(const SEnumeratedChild& child) noexcept {
    int32_t nArgument = 0;
    const int32_t nFamily = child.pObject->nGetFamily(&nArgument);
    if (nFamily != kTargetFamilyControl && nFamily != kTargetFamilyOwnProperties) return;
    child.pObject->AddRef();  // the node takes it over
    CAccessNode* pNode = nFamily == kTargetFamilyControl ? pNewControlNode(child.pObject, nArgument)
                                                         : pNewObjectNode(child.pObject, nArgument);
    if (!pNode) {
      m_bWritten = false;
      return;
    }
    bool bWritten = m_stream.WriteInt32(kChildStateTag);
    const uint32_t nBlock = m_stream.nBeginSizedBlock();
    bWritten = bWritten && m_stream.WriteInt64(child.nIdentity) && m_stream.WriteInt64(child.nObjectIdentity) &&
               pNode->nSaveState(m_stream) == 0;
    m_stream.nEndSizedBlock(nBlock);
    pNode->Release();
    m_bWritten = m_bWritten && bWritten;
  }

  CBinaryStream& m_stream;
  bool m_bWritten = true;
};

}  // namespace

int32_t CAccessNode::nSaveState(CBinaryStream& stream) noexcept {
  bool bWritten = nStateTag() == 0 || stream.WriteInt32(nStateTag());
  const uint32_t nState = stream.nBeginSizedBlock();
  bWritten = bWritten && bWriteEmptyBlock(stream);
  const uint32_t nName = stream.nBeginSizedBlock();
  const uint32_t nNameText = stream.nBeginSizedBlock();
  bWritten = bWritten && stream.WriteStringRecord(pszGetName());
  stream.nEndSizedBlock(nNameText);
  stream.nEndSizedBlock(nName);
  bWritten = bWritten && bWriteEmptyBlock(stream) && bWriteStateContents(stream);
  stream.nEndSizedBlock(nState);
  return bWritten ? 0 : 1;
}

bool CAccessNode::bWriteStateContents(CBinaryStream& stream) noexcept { return bWriteProperties(stream); }

// The properties of the node's family, in the table's order, available to
// the target's control type and read without failure; the count and the
// highest id written (-1 for none) lead the block.
bool CAccessNode::bWriteProperties(CBinaryStream& stream) noexcept {
  const uint32_t nBlock = stream.nBeginSizedBlock();
  const uint32_t nHeader = stream.nPosition();
  bool bWritten = stream.WriteInt32(0) && stream.WriteInt32(0);
  uint32_t nCount = 0;
  int32_t nHighestWritten = kNoProperty;
  const uint32_t nControlType = m_pTarget->nGetControlType();
  const int32_t nHighest = nHighestProperty(m_nFamily);
  for (int32_t nId = 0; bWritten && nId <= nHighest; ++nId) {
    if (nId == kUnsavedProperty || !bAvailableFor(m_nFamily, nId, nControlType)) continue;
    CTypedValue value;
    CXError error;
    if (!bSend(EPropertyOperation::kRead, nullptr, nId, nullptr, &value, nullptr, &error)) continue;
    bWritten = bWriteProperty(stream, nId, value);
    ++nCount;
    nHighestWritten = nId;
  }
  const uint32_t nEnd = stream.nPosition();
  bWritten = bWritten && stream.bSetPosition(nHeader) && stream.WriteInt32(nCount) &&
             stream.WriteInt32(uint32_t(nHighestWritten)) && stream.bSetPosition(nEnd);
  stream.nEndSizedBlock(nBlock);
  return bWritten;
}

uint32_t CContextObjectNode::nStateTag() const noexcept { return kContextObjectStateTag; }

bool CContextObjectNode::bWriteStateContents(CBinaryStream& stream) noexcept {
  CChildStates children(stream);
  m_pTarget->EnumerateChildren(children);
  return children.bEnd();
}

uint32_t CWindowNode::nStateTag() const noexcept { return kWindowStateTag; }

bool CWindowNode::bWriteStateContents(CBinaryStream& stream) noexcept {
  CChildStates children(stream);
  m_pWindowRecord->EnumerateWindowChildren(children);
  return children.bEnd();
}
