// A query result kept on disk: its rows move from the memory file into a
// temporary data file of the engine's temporary folder, under a name made
// for it that no file had, and the file goes with the result.
#include "database/context/DatabaseContext.h"
#include "database/datasource/QueryDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/foundation/EngineFiles.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "platform/Files.h"

namespace {

// The parts of a data file beside its data.
constexpr const char16_t* kPartExtensions[] = {u".fic", u".ndx", u".mmo", u".ftx", u".tmp"};

// A name of the description, or its "order_by" form that no item has.
std::u16string FreeItemName(const CFileDescription& description) {
  if (!description.pFindItem(u"order_by")) return u"order_by";
  for (int32_t i = 1;; ++i) {
    const std::string digits = std::to_string(i);
    const std::u16string name = u"order_by_" + std::u16string(digits.begin(), digits.end());
    if (!description.pFindItem(name)) return name;
  }
}

// The temporary data file given back and its files deleted.
void DropDiskFiles(CEngineCore& core, CDataSource* disk, const std::u16string& name,
                   const std::u16string& base) noexcept {
  // Both steps may throw, yet a destructor calls this, so errors are swallowed and the files are
  // still deleted. The data file is given back first, since an open file may refuse deletion.
  try {
    disk->ReleaseUse();
    core.ForgetDeclaredName(name);
  } catch (...) {
  }
  for (const char16_t* extension : kPartExtensions) platform::DeleteFile(base + extension);
}

}  // namespace

// The result is held by a shared pointer, so this runs when the last holder lets go, not at the
// first DropDiskResult.
CQueryDataSource::SDiskResult::~SDiskResult() { DropDiskFiles(*core, source, name, base); }

CFileDescription* CQueryDataSource::pBuildDiskResultDescription(const std::u16string& name) const {
  const CFileDescription* own = pGetFileDescription();
  auto* description = new CFileDescription();
  try {
    description->SetName(name);
    description->SetPhysicalName(name);
    description->SetExtension(u".fic");
    description->SetFolder(u".");
    for (uint32_t n = 0; own && n < own->nGetItemCount(); ++n) {
      const CItemDescription* from = own->pGetItem(n);
      // Composite keys are left out; the data file gets the plain items alone.
      if (from->bIsComposite()) continue;
      CItemDescription* item = from->pCopy();
      // Identifiers are plain integers of the same width in a copy.
      if (item->nItemType() == 24) item->SetType(19, item->nDeclaredSize());
      if (item->nItemType() == 38) item->SetType(5, item->nDeclaredSize());
      // A result may repeat a value that was unique in its source, so the unique marks are cleared
      // or such rows would be refused. The sort item alone becomes a key with duplicates, and
      // pszWalkedKey later walks the file by it.
      uint16_t word = item->nKeyWord() & uint16_t(~(kKeyPrimary | kKeyUnique | kKeyWithDuplicates));
      if (from == m_pSortItem) word |= kKeyWithDuplicates;
      item->SetKeyWord(word);
      description->AddItem(item);
      // The item's own reference is given up once the description has been handed it.
      item->Release();
    }
    description->FinishLayout();
    (void)FreeItemName;
  } catch (...) {
    // The caller gets a finished description that it must release, or an exception and nothing to
    // free.
    description->Release();
    throw;
  }
  return description;
}

void CQueryDataSource::MoveResultToDisk(bool copyRows) {
  CEngineCore& core = Core();
  std::u16string reserved;
  CXError failure;
  if (!bCreateTempFileName(&reserved, nullptr, u"vw", &failure)) {
    _CXErrorModule7 raised;
    raised.Error().CopyFrom(failure);
    throw raised;
  }
  // The last four characters, the extension, are cut off, so every part of the file shares one
  // base: a reserved "vw12.tmp" gives "vw12.fic", "vw12.ndx" and so on.
  const std::u16string base = reserved.substr(0, reserved.size() - 4);
  const std::u16string name = core.MakeTemporaryName(LogicalName());
  CFileDescription* description = pBuildDiskResultDescription(name);
  CDataSource* disk = nullptr;
  try {
    core.DeclareDescription(description, name, base + u".fic");
    description->Release();
    // Cleared after its release, so the handler below can't release it a second time if opening or
    // creating fails.
    description = nullptr;
    disk = core.pOpenDataSource(name, false, nullptr, u"", true, 0);
    disk->Create(kAccessReadWrite, u"");
  } catch (...) {
    if (description) description->Release();
    if (disk) disk->ReleaseUse();
    try {
      // An error of the clean-up is swallowed here, so that the throw below passes on the first
      // error, the one that tells why the move failed.
      core.ForgetDeclaredName(name);
    } catch (...) {
    }
    for (const char16_t* extension : kPartExtensions) platform::DeleteFile(base + extension);
    throw;
  }
  CPhysicalFile* before = pGetPhysicalFile();
  // This reference keeps the old rows readable until the new file is attached, whatever the
  // attaching does with the old one. Both ways out release it.
  if (before) before->AddRef();
  CPhysicalFile* after = disk->pGetPhysicalFile();
  try {
    if (copyRows && before) {
      CRecordBuffer* row = CRecordBuffer::pCreate(*after->pGetDescription());
      try {
        // Record numbers start at 1, and reading past the last one raises the end-of-file
        // exception that stops the loop.
        for (int64_t number = 1;; ++number) {
          CRecordBuffer* old = nullptr;
          try {
            old = before->ReadRecord(number, nullptr);
          } catch (const CXException_EOF&) {
            break;
          }
          // Only active rows move, so numbers close up: with rows 1, 2 and 3 and row 2 deleted,
          // row 3 becomes record 2 on disk. Positions noted before the move don't carry over.
          if (old->bIsActive()) {
            row->CopyFrom(*old, kCloneData);
            after->AddRecord(*row, 0);
          }
          old->Release();
        }
      } catch (...) {
        row->Release();
        throw;
      }
      row->Release();
    }
    // The file is attached only after every row was copied, so a failed copy leaves the query on
    // its old rows. The description follows the file, because the items now read are those of the
    // new one.
    AttachPhysicalFile(after, 0);
    SetDescription(after->pGetDescription());
  } catch (...) {
    if (before) before->Release();
    DropDiskFiles(core, disk, name, base);
    throw;
  }
  if (before) before->Release();
  // From here on the shared result owns the data file and its parts; until this line the handlers
  // above had to drop them.
  m_pDiskResult = std::make_shared<SDiskResult>(&core, disk, name, base);
}

void CQueryDataSource::DropDiskResult() noexcept { m_pDiskResult.reset(); }
