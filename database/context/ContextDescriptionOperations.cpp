// The objects of a file handed to the caller with one use each (its items
// and descriptions), the items and full-text indexes added to a
// description the program builds and its declaration, and the check of
// an analysis file's header.
#include "database/context/ContextDescriptionOperations.h"

#include <mutex>
#include <string>

#include "database/context/ContextErrors.h"
#include "database/context/DatabaseContext.h"
#include "database/context/ItemBinding.h"
#include "database/context/OperationWords.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/Analysis.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/RefCounted.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/fulltext/FullTextDescription.h"
#include "database/records/SourceItem.h"

namespace {

using namespace operationwords;

constexpr uint16_t kGetItemPosition = 618;

// The item through the table's own lookup; null when it failed.
Words pGetItem(IDatabaseContextFace* self, Words file, Words item, Words, Words, Words, Words) {
  IDatabaseItemFace* found = nullptr;
  self->pOperations[kGetItemPosition](self, file, item, reinterpret_cast<Words>(&found), 0, 0, 0);
  return reinterpret_cast<Words>(found);
}
// The same without a frame: every failure gives null, nothing recorded
// and no error procedure run.
Words pGetItemQuiet(IDatabaseContextFace* self, Words file, Words item, Words, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  try {
    const auto* source =
        dynamic_cast<const CFileDataSource*>(context.pGetOperationSource(Text(file), kNeedRead, false, u""));
    if (!source || Text(item).empty()) return 0;
    const CItemDescription& found = *source->pFindItemWithValue(Text(item)).pGetDescription();
    return reinterpret_cast<Words>(pNewItemBinding(context, source->LogicalName(), found.Name(), found.nValueType()));
  } catch (...) {
    return 0;
  }
}

// No frame: whether the core knows the name; a failure answers 0.
Words bIsKnownName(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  CDatabaseContext& context = Context(self);
  std::lock_guard<std::recursive_mutex> lock(context.CallLock());
  try {
    return context.Core().bIsKnownName(Text(name)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// A description with one use for the caller, null after a failure.
template <class Find>
Words HandOutDescription(CDatabaseContext& context, const std::u16string& fileName, Find&& find) {
  FramedCall call;
  call.fileName = fileName;
  return context.nRunFramed(call, [&] { return reinterpret_cast<Words>(static_cast<CFileDescription*>(find())); });
}

Words pGetFileDescription(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  CEngineCore& core = Context(self).Core();
  return HandOutDescription(Context(self), Text(name),
                            [&] { return core.pFindDescription(core.pszResolveAlias(Text(name))); });
}
// The description of the physical file in use, else the one the core
// finds for the name.
Words pGetDescriptionInUse(IDatabaseContextFace* self, Words name, Words, Words, Words, Words, Words) {
  CEngineCore& core = Context(self).Core();
  return HandOutDescription(Context(self), Text(name), [&] {
    const std::u16string resolved = core.pszResolveAlias(Text(name));
    if (CFileDescription* inUse = core.pGetDescriptionInUse(resolved)) return inUse;
    int32_t origin = 0;
    return core.pFindDescriptionUnlocked(resolved, &origin);
  });
}
// (physical path, two options the local files do not read).
Words pReadFileDescription(IDatabaseContextFace* self, Words path, Words, Words, Words, Words, Words) {
  CEngineCore& core = Context(self).Core();
  return HandOutDescription(Context(self), u"", [&] { return core.pReadFileDescription(Text(path)); });
}
Words pCopyDescription(IDatabaseContextFace* self, Words description, Words, Words, Words, Words, Words) {
  const auto* original = reinterpret_cast<const CFileDescription*>(description);
  if (!original) return 0;
  return HandOutDescription(Context(self), u"", [&] { return original->pCopy(); });
}

constexpr uint32_t kLocationFullTextName = 89;

// (file description, item description): a copy of the item is added to a
// description the program builds.
Words DescribeItem(IDatabaseContextFace* self, Words file, Words item, Words, Words, Words, Words) {
  auto* description = reinterpret_cast<CFileDescription*>(file);
  const auto* added = reinterpret_cast<const CItemDescription*>(item);
  if (!description || !added) return 0;
  return Context(self).bRunFramed({}, [&] {
    Context(self).Core().AddDescribedItem(*description, *added);
    return true;
  }) ? 1 : 0;
}

// (file description): a copy of a description the program built,
// completed with its defaults, is declared under its name, which must be
// free for a new file.
Words DescribeFile(IDatabaseContextFace* self, Words file, Words, Words, Words, Words, Words) {
  const auto* described = reinterpret_cast<const CFileDescription*>(file);
  if (!described) return 0;
  FramedCall call;
  call.fileName = described->Name();
  return Context(self).bRunFramed(call, [&] {
    Context(self).Core().DeclareDescribedFile(*described);
    return true;
  }) ? 1 : 0;
}

// (file description, full-text index description): names are compared
// without regard to case.
Words DescribeFullTextIndex(IDatabaseContextFace* self, Words file, Words index, Words, Words, Words, Words) {
  auto* description = reinterpret_cast<CFileDescription*>(file);
  const auto* added = reinterpret_cast<const CFullTextDescription*>(index);
  if (!description || !added) return 0;
  return Context(self).bRunFramed({}, [&] {
    for (const CFullTextDescription& present : description->FullTextIndexes()) {
      if (CompareFoldedName(present.GetName().c_str(), added->GetName().c_str()) == 0)
        ThrowInternalError(kModuleArguments, kLocationFullTextName, kErrFullTextNamePresent,
                           added->GetName().c_str(), description->Name().c_str());
    }
    description->AddFullTextIndex(*added);
    return true;
  }) ? 1 : 0;
}

// (path, out flag): 1 when the file's header is that of an analysis of a
// version the engine reads.
Words bCheckAnalysisFile(IDatabaseContextFace* self, Words path, Words out, Words, Words, Words, Words) {
  FramedCall call;
  call.beginCall = false;
  return Context(self).bRunFramed(call, [&] {
    uint32_t version = 0;
    const bool accepted = bReadAnalysisVersion(Text(path).c_str(), &version) && !bIsRefusedAnalysisVersion(version);
    PutHandle(out, accepted ? 1 : 0);
    return true;
  }) ? 1 : 0;
}

// (link description).
Words DescribeLink(IDatabaseContextFace* self, Words link, Words, Words, Words, Words, Words) {
  return Context(self).DescribeLink(reinterpret_cast<const CAnalysisLink*>(link)) ? 1 : 0;
}

// (address of the running index, file name).
Words pNextLinkOfFile(IDatabaseContextFace* self, Words index, Words file, Words, Words, Words, Words) {
  return reinterpret_cast<Words>(Context(self).pNextLinkOfFile(reinterpret_cast<uint32_t*>(index), Text(file)));
}

struct SInstalled {
  uint16_t position;
  ContextOperation operation;
};
constexpr SInstalled kInstalled[] = {
    {260, pGetItem},
    {261, pGetFileDescription},
    {262, pReadFileDescription},
    {257, DescribeFile},
    {258, DescribeItem},
    {259, DescribeLink},
    {490, pNextLinkOfFile},
    {264, bCheckAnalysisFile},
    {372, pCopyDescription},
    {524, DescribeFullTextIndex},
    {544, pGetItemQuiet},
    {580, bIsKnownName},
    {623, pGetDescriptionInUse},
};

}  // namespace

void InstallDescriptionOperations(ContextOperation* table) noexcept {
  for (const SInstalled& installed : kInstalled) table[installed.position] = installed.operation;
}
