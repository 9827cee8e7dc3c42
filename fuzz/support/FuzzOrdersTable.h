#pragma once
// The analysis of the fuzz programs' one table, Orders (physical name
// orders), with the items given, and the run of some work on that table's
// data source in a new context.
#include <cstdint>
#include <initializer_list>

#include "common/errors/CXError.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/localfile/LocalFileErrors.h"
#include "tools/fixturekit/AnalysisWriter.h"

struct SFuzzItem {
  const char16_t* name;
  uint16_t type, size, key;
};

inline CAnalysis* pFuzzOrdersAnalysis(std::initializer_list<SFuzzItem> items) {
  fixture::AnalysisSpec spec;
  spec.name = u"Fuzz";
  fixture::AnalysisFile file;
  file.name = u"Orders";
  file.physicalName = u"orders";
  for (const SFuzzItem& item : items) {
    fixture::AnalysisItem column;
    column.name = item.name;
    column.type = item.type;
    column.size = item.size;
    column.keyWord = item.key;
    file.items.push_back(column);
  }
  spec.files = {file};
  const fixture::Bytes bytes = fixture::WriteAnalysis(spec);
  CXError error;
  return CAnalysis::pOpenBytes(bytes.data(), bytes.size(), u"\\App\\fuzz.wdd", &error);
}

// The work on the data source of Orders, opened for reading and writing in
// a new context of the analysis; the engine's errors and the end of a walk
// end it.
template <typename Work>
void WithFuzzOrders(CAnalysis* analysis, Work work) {
  CEngineManager manager;
  CDatabaseContext* context = manager.pCreateContext();
  context->Core().SetAnalysis(analysis);
  analysis->Release();
  try {
    auto* source = dynamic_cast<CFileDataSource*>(context->pGetOperationSource(u"Orders", kNeedReadWrite, true, u""));
    if (source) work(*source);
  } catch (const _CXErrorModule7&) {
  } catch (const CXException_EOF&) {
  }
  manager.ReleaseContext(context);
}
