#include "sql/tree/commands/SqlExplainCommand.h"

#include <memory>

#include "sql/tree/nodes/SqlCopyMap.h"

namespace sql {

CSqlExplainCommand::CSqlExplainCommand(bool bFlag, const SqlCommandContext& context, int32_t nMode) noexcept
    : CSqlCommand(bFlag, context, nMode, false) {
  nKind = kCommandExplain;
}

CSqlExplainCommand::~CSqlExplainCommand() {
  if (m_explained) m_explained->Release();
}

void CSqlExplainCommand::SetExplained(CSqlCommand* command) noexcept {
  if (command) command->AddRef();
  if (m_explained) m_explained->Release();
  m_explained = command;
}

CSqlCommand* CSqlExplainCommand::Clear(bool bAllLevels) {
  if ((Flags() & kCommandClearing) || !m_explained) return this;
  SetFlag(kCommandClearing, true);
  m_explained->Clear(bAllLevels);
  SetFlag(kCommandClearing, false);
  return this;
}

bool CSqlExplainCommand::bFindConnection() {
  if (Connection().bDone || (Flags() & kCommandNoServer)) return true;
  if (m_explained) m_explained->bFindConnection();
  Connection().bDone = 1;
  return true;
}

bool CSqlExplainCommand::bWriteSQL(std::u16string& text, bool bAppend) {
  if (!bAppend) text.clear();
  text += u"EXPLAIN ";
  return m_explained && m_explained->bWriteSQL(text, true);
}

CSqlCommand* CSqlExplainCommand::pDuplicate(CSqlCopyMap& map) const {
  auto copy = std::make_unique<CSqlExplainCommand>();
  copy->CopyExplain(*this, map);
  return copy.release();
}

void CSqlExplainCommand::CopyExplain(const CSqlExplainCommand& source, CSqlCopyMap& map) {
  try {
    CopyFrom(source, map);
    m_engine = source.m_engine;
    if (!source.m_explained) return;
    auto* explained = static_cast<CSqlCommand*>(map.pFind(source.m_explained));
    if (!explained) explained = source.m_explained->pDuplicate(map);
    SetExplained(explained);
  } catch (...) {
  }
}

}  // namespace sql
