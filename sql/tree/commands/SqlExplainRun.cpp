// How an EXPLAIN statement runs: the explained query runs through the
// engine in explain mode, its result writes its plan into an XML document,
// and the document's text becomes the one row of a temporary table over
// which the final result is made.
#include <memory>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "sql/library/SqlLibraryEngine.h"
#include "sql/library/SqlModule.h"
#include "sql/library/SqlXmlGate.h"
#include "sql/tree/commands/SqlExplainText.h"
#include "sql/tree/commands/SqlExplainCommand.h"
#include "sql/tree/commands/SqlQueryCommand.h"
#include "sql/tree/commands/SqlSelectResult.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace sql {
namespace {

inline constexpr char16_t kExplainName[] = u"__EXPLAIN__";
inline constexpr char16_t kExplainColumn[] = u"EXPLAIN";
inline constexpr uint32_t kExplainOptions = kResultExplained;
inline constexpr uint32_t kExplainFlags = 0x27;
inline constexpr int32_t kMemoTextItem = 15;
inline constexpr int32_t kMemoItemSize = 8;
inline constexpr int32_t kTemporaryStorage = 55;

// Gives up one reference when the scope ends.
template <class T>
struct Released {
  void operator()(T* object) const noexcept { object->Release(); }
};
template <class T>
using Holder = std::unique_ptr<T, Released<T>>;

std::string ExplainText(ISqlResult* query) {
  Holder<IXmlManager> manager(pTakeXmlManager());
  if (!manager) {
    CXError error(SqlModuleInfo());
    error.SetError(SqlModuleInfo(), kErrSqlInternal);
    throw error;
  }
  return BuildExplainText(*manager, query);
}

}  // namespace

ISqlResult* CSqlExplainCommand::pExecute(void* request, const std::u16string& name, uint32_t flags) {
  if (!m_engine || !m_explained) return nullptr;
  ISqlLibraryEngine& engine = *m_engine;
  if (m_explained->nGetKind() == kCommandSelect)
    if (auto* select = dynamic_cast<CSqlQueryCommand*>(m_explained)) select->QueryName = kExplainName;
  m_explained->MarkExplained();
  Holder<ISqlResult> query(engine.pRunStatement(request, kExplainName, u"", kExplainOptions, m_explained, kExplainFlags));
  const std::string text = ExplainText(query.get());

  Holder<ISqlDataSource> table(
      engine.pCreateTable(kExplainColumn, kExplainColumn, kMemoTextItem, kMemoItemSize, kTemporaryStorage));
  CTypedValue value;
  value.SetType(kTypeAnsiString);
  value.nSetTextA(text.data(), static_cast<uint32_t>(text.size()));
  value.ClearMarkerBits();
  table->WriteItem(kExplainColumn, value);
  table->AddRecord();

  Holder<ISqlResult> result(engine.pProjectResult(name, table.get(), u"*", 0));
  result->Prepare();
  result->Execute({}, nExecuteOptions(flags));
  result->Position(0);
  return result.release();
}

}  // namespace sql
