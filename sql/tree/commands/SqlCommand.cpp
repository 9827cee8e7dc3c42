/*
 * Supplies the common base of the commands: reference counting, default operations and two ways of
 * copying. Assign updates an existing command, which keeps its own context, mode and creation
 * flag, while CopyFrom fills an empty one and takes these from the source. Both go through
 * CopyCommonFields, and pDuplicate builds on CopyFrom to make a new object.
 */
#include "sql/tree/commands/SqlCommand.h"

#include <memory>

#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

// bDone and nNoServer are not copied, so the receiving block keeps its own values for them.
void CSqlConnectionInfo::AssignFindings(const CSqlConnectionInfo& other) {
  pszName = other.pszName;
  bNotOneServer = other.bNotOneServer;
  bServerTableA = other.bServerTableA;
  bServerTableB = other.bServerTableB;
  bNamedTableA = other.bNamedTableA;
  bNamedTableB = other.bNamedTableB;
}

// The mode goes into bits 6 and 7: mode 2 with bFlag set gives 0x01 | 0x20 | 0x80 = 0xA1.
CSqlCommand::CSqlCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode, bool bFlag2) noexcept
    : m_context(context),
      nFlags(static_cast<uint8_t>(kCommandOption | (bFlag ? kCommandCreationFlag : 0) |
                                  ((nMode & 3) << kCommandModeShift))),
      nFlags2(bFlag2 ? 1 : 0) {}

int32_t CSqlCommand::Release() noexcept {
  // The count starts at 0, so a new command needs an AddRef before its first Release. The acq_rel
  // order lets the deleting thread see the other holders' writes.
  const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

CSqlCommand* CSqlCommand::Clear(bool) { return this; }

bool CSqlCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  return false;
}

bool CSqlCommand::bBindParameters(const CSqlParameterSet&, CSqlStatus*) { return true; }

void CSqlCommand::SetNoServer(bool bSet) noexcept {
  SetFlag(kCommandNoServer, bSet);
  m_connection.nNoServer = bSet ? 1 : 0;
}

void CSqlCommand::CopyCommonFields(const CSqlCommand& other) {
  nKind = other.nKind;
  m_level = other.m_level;
  SetFlag(kCommandPrepared, other.nFlags & kCommandPrepared);
  SetFlag(kCommandOption, other.nFlags & kCommandOption);
  m_connection.AssignFindings(other.m_connection);
  pszSource = other.pszSource;
  m_sourceFirst = other.m_sourceFirst;
  m_sourceLast = other.m_sourceLast;
  nExecParam = other.nExecParam;
}

void CSqlCommand::Assign(const CSqlCommand& other) {
  if (&other == this) return;
  CopyCommonFields(other);
  SetFlag(kCommandNoServer, other.nFlags & kCommandNoServer);
  SetFlag(kCommandExplained, other.nFlags & kCommandExplained);
}

void CSqlCommand::CopyFrom(const CSqlCommand& source, CSqlCopyMap& map) {
  // Registered before any field is copied, so the map already knows this command while the rest is
  // being filled.
  map.Register(&source, this);
  CopyCommonFields(source);
  m_context = source.m_context;
  SetFlag(kCommandNoServer, false);
  // A copy runs in its source's execution mode, which decides how its
  // conditions are kept and written, and keeps its creation flag, which
  // decides how its literals are written.
  nFlags = static_cast<uint8_t>((nFlags & ~kCommandModeMask) | (source.nFlags & kCommandModeMask));
  SetFlag(kCommandCreationFlag, source.nFlags & kCommandCreationFlag);
}

CSqlCommand* CSqlCommand::pDuplicate(CSqlCopyMap& map) const {
  // The unique_ptr destroys a half-filled copy when CopyFrom throws; no reference is taken here
  // for the caller.
  std::unique_ptr<CSqlCommand> copy(pNewEmpty());
  try {
    copy->CopyFrom(*this, map);
  } catch (...) {
    return nullptr;
  }
  return copy.release();
}

}  // namespace sql
