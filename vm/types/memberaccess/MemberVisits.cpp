#include "vm/types/memberaccess/MemberVisits.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

uint8_t* pMember(const CMemberScope& scope, const CVariableEntry& entry, uint8_t* data) noexcept {
  return data + scope.m_nBasePartSize + entry.nOffset;
}

// Writes the binary instance form: each class part opens with its name
// record (the instance's in bBeginInstance, a base's in bBase).
class CInstanceWriter final : public IMemberVisitor {
 public:
  CInstanceWriter(CBinaryStream& stream, IValueTypeContext* context) noexcept : m_stream(stream), m_pContext(context) {}
  ~CInstanceWriter() {
    if (m_pError) m_pError->Release();
  }

  bool bBeginInstance(CMemberScope* scope, uint8_t*, uint32_t) noexcept override {
    return bWritten(m_stream.WriteStringRecord(scope->Name()));
  }
  bool bEndInstance(CMemberScope*) noexcept override { return true; }
  bool bBeginPart(CMemberScope* scope, uint8_t*, uint32_t) noexcept override {
    return bWritten(m_stream.WriteInt32(uint32_t(scope->m_bases.size())));
  }
  bool bBase(CMemberScope* base, uint8_t* data, uint32_t mode) noexcept override {
    const uint32_t block = m_stream.nBeginSizedBlock();
    if (!bWritten(m_stream.WriteStringRecord(base->Name())) || !bWalkClassPart(base, *this, data, mode)) return false;
    m_stream.nEndSizedBlock(block);
    return true;
  }
  bool bBeginMembers(CMemberScope*) noexcept override { return true; }
  bool bMember(CMemberScope* scope, uint32_t index, uint8_t* address) noexcept override {
    const CVariableEntry& entry = *scope->m_variables[index];
    const uint32_t block = m_stream.nBeginSizedBlock();
    if (!bWritten(m_stream.WriteStringRecord(entry.lookupName))) return false;
    CVariable* variable = pAllocVariable(entry.type, address, nullptr, 0);
    if (!variable) return bWritten(false);
    m_pError = variable->pWriteValueToStream(m_stream, m_pContext);
    variable->Release();
    if (m_pError) return false;
    m_stream.nEndSizedBlock(block);
    return true;
  }
  bool bEndPart(CMemberScope*) noexcept override {
    return bWritten(m_stream.nEndSizedBlock(m_stream.nBeginSizedBlock()) != 0);
  }

  // The error that stopped the writing, handed to the caller.
  CXError* pTakeError() noexcept {
    CXError* error = m_pError;
    m_pError = nullptr;
    return error;
  }

 private:
  bool bWritten(bool ok) noexcept {
    if (!ok && !m_pError && (m_pError = new (std::nothrow) CXError)) m_pError->SetError(VmModuleInfo(), kErrNoMemory);
    return ok;
  }

  CBinaryStream& m_stream;
  IValueTypeContext* m_pContext;
  CXError* m_pError = nullptr;
};

}  // namespace

bool bSerialised(const CMemberScope& scope, uint32_t index, uint32_t mode) noexcept {
  const CVariableEntry& entry = *scope.m_variables[index];
  if (entry.bStatic()) return false;
  return bHasAttribute(entry.pAttributes, kAttrSerialiseMode) == ((mode & 1) != 0);
}

bool bWalkClassPart(CMemberScope* scope, IMemberVisitor& visitor, uint8_t* data, uint32_t mode) noexcept {
  if (!visitor.bBeginPart(scope, data, mode)) return false;
  for (const SBaseLink& link : scope->m_bases)
    if (!visitor.bBase(link.pBase, data + link.nOffset, mode)) return false;
  if (!visitor.bBeginMembers(scope)) return false;
  for (uint32_t i = 0; i < scope->m_variables.size(); ++i)
    if (bSerialised(*scope, i, mode) && !visitor.bMember(scope, i, pMember(*scope, *scope->m_variables[i], data)))
      return false;
  return visitor.bEndPart(scope);
}

bool bWalkInstance(CClassDescription* description, IMemberVisitor& visitor, uint8_t* data, uint32_t mode) noexcept {
  return visitor.bBeginInstance(description, data, mode) &&
         bWalkClassPart(description, visitor, data + description->nDataDisplacement(), mode) &&
         visitor.bEndInstance(description);
}

bool bWalkLayout(CMemberScope* scope, ILayoutVisitor& visitor, uint32_t offset) noexcept {
  if (!visitor.bBegin(scope, offset)) return false;
  for (uint32_t i = 0; i < scope->m_bases.size(); ++i)
    if (!visitor.bBase(i, scope->m_bases[i].pBase, offset + scope->m_bases[i].nOffset)) return false;
  if (!visitor.bBeginMembers(scope)) return false;
  for (uint32_t i = 0; i < scope->m_variables.size(); ++i)
    if (bSerialised(*scope, i, 0) &&
        !visitor.bMember(i, offset + scope->m_nBasePartSize + scope->m_variables[i]->nOffset))
      return false;
  return true;
}

CXError* pWriteInstance(CClassDescription* description, CBinaryStream& stream, uint8_t* data) noexcept {
  IClassReaderContext* reader = description->pReaderContext();
  CInstanceWriter writer(stream, reader ? reader->pValueTypeContext() : nullptr);
  const uint32_t block = stream.nBeginSizedBlock();
  const bool ok = bWalkInstance(description, writer, data, 0);
  stream.nEndSizedBlock(block);
  return ok ? nullptr : writer.pTakeError();
}

void AddMembersToTree(CMemberScope* scope, IMemberTree& tree, uint8_t* data, void* parent) noexcept {
  for (const SBaseLink& link : scope->m_bases) AddMembersToTree(link.pBase, tree, data + link.nOffset, parent);
  for (const CVariableEntry* entry : scope->m_variables) {
    if (entry->bStatic()) continue;
    void* node = tree.pAdd(pMember(*scope, *entry, data), entry->type, entry->name.c_str());
    if (node && parent) tree.Attach(node, parent);
  }
}
