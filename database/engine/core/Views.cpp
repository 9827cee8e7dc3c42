// The views the core makes: the view of one source's items, and the
// merges and joins of two sources. A builder makes each one, then the view
// is entered in the table of open sources under its name.
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/QueryErrors.h"
#include "database/datasource/ViewBuilder.h"
#include "database/descriptions/FileDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/EngineError.h"

namespace {

// The location of the refusal of two views of different items.
constexpr uint32_t kModuleCore = 32, kLocationDescriptions = 53;
constexpr int32_t kInfoLogicalName = 6;

}  // namespace

CQueryDataSource* CEngineCore::pBuildDataSource(const std::u16string& name, CFileDataSource& source,
                                                const std::u16string* items, uint32_t mode) {
  CViewBuilder builder(*this);
  builder.Build(name, source, items, mode);
  return builder.pTakeResult();
}

CQueryDataSource* CEngineCore::pCreateView(const std::u16string& name, CFileDataSource& first, CFileDataSource* second,
                                           uint32_t operation, const std::u16string* items,
                                           const std::u16string* firstItem, const std::u16string* secondItem) {
  CQueryDataSource* view = nullptr;
  switch (operation) {
    case kMergeNone:
      view = pBuildDataSource(name, first, items, kViewLinked);
      break;
    case kMergeAll:
    case kMergeDifference:
      if (second) {
        CXError differences;
        if (!second->pGetFileDescription()->bCompare(*first.pGetFileDescription(), kCompareItems, &differences)) {
          try {
            ThrowInternalError(kModuleCore, kLocationDescriptions, kErrDescriptionsDiffer, first.LogicalName().c_str(),
                               second->LogicalName().c_str());
          } catch (_CXErrorModule7& error) {
            error.Error().SetInfoItem(kInfoLogicalName, name.c_str());
            throw;
          }
        }
      }
      [[fallthrough]];
    case kMergeMatching:
    case kMergeNotMatching:
    case kMergeJoin:
      if (!second) return nullptr;
      view = pBuildMergedView(name, first, *second, operation, firstItem, secondItem);
      break;
    default:
      return nullptr;
  }
  // The table holds the view with the maker's reference and its own.
  CLocked locked(*this);
  try {
    RegisterOpenDataSource(view);
  } catch (...) {
    view->ReleaseReference();
    throw;
  }
  return view;
}

CQueryDataSource* CEngineCore::pBuildMergedView(const std::u16string&, CFileDataSource&, CFileDataSource&, uint32_t,
                                                const std::u16string*, const std::u16string*) {
  return nullptr;
}
