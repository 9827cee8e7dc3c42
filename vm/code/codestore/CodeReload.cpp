// The debugger's code replacement: a module takes the block of the entry
// with its identifiers from a code directory (the file of its source).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "platform/Files.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeDirectoryFormat.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/CodeLocks.h"

namespace {

constexpr uint32_t kFileHeaderSize = 20;

// The file's bytes behind its common file header.
bool bReadCodeFile(const std::u16string& path, CBinaryStream& out) noexcept {
  const platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead,
                                                       platform::kFileShareRead | platform::kFileShareWrite,
                                                       platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return false;
  uint64_t nSize = 0;
  bool bRead = platform::GetFileSize(file, &nSize) && nSize > kFileHeaderSize && nSize <= 0x7FFFFFFF &&
               platform::SetFilePosition(file, kFileHeaderSize, platform::kFileBegin, nullptr);
  const uint32_t nBytes = bRead ? uint32_t(nSize - kFileHeaderSize) : 0;
  if (bRead) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[nBytes]);
    uint32_t nGot = 0;
    bRead = bytes && platform::ReadFile(file, bytes.get(), nBytes, &nGot) && nGot == nBytes &&
            out.WriteBytes(bytes.get(), nBytes) && out.bSetPosition(0);
  }
  platform::CloseFile(file);
  return bRead;
}

}  // namespace

bool CCodeStore::bReloadCode(const SReloadRequest& request) noexcept {
  std::lock_guard<std::recursive_mutex> code(CodeLock());
  const SCodeLocation& where = request.where;
  CCodeEntry* pEntry = pFindEntry(where.nObjectLow, where.nObjectHigh, where.nCodeId);
  if (!pEntry || !pEntry->pModule || !pEntry->source) return false;
  CBinaryStream file;
  if (!bReadCodeFile(pEntry->source->filePath, file)) return false;
  CCodeModule& module = *pEntry->pModule;
  const bool bReadTables = request.nKind == kReloadReadTables;
  if (!bReplaceCode(file, module, !bReadTables)) return false;
  CCodeInstance* pRunning = bReadTables ? nullptr : module.pRunningInstance();
  return !pRunning || pRunning->bFollowReplacedCode(where.nLine);
}

bool CCodeStore::bReplaceCode(CBinaryStream& stream, CCodeModule& module, bool bKeepVariables) noexcept {
  SDirectoryHeader header;
  std::vector<std::unique_ptr<CCodeEntry>> entries;
  if (!bReadDirectoryHeader(stream, header) || pszReadDirectoryEntries(stream, header, nullptr, entries)) return false;
  if (header.nVersion >= 9) {
    const uint32_t nExtra = stream.ReadInt32();
    if (stream.bReadPastEnd() || nExtra > stream.nRemaining()) return false;
    stream.bSetPosition(stream.nPosition() + nExtra);
  }
  const uint32_t nCodeData = stream.nPosition();
  const uint64_t nId = module.nObjectId();
  for (const auto& entry : entries) {
    if (entry->nObjectId() != nId || entry->nCodeId != module.nCodeId()) continue;
    if (!entry->nCodeSize || uint64_t(entry->nCodeOffset) + entry->nCodeSize > stream.nSize() - nCodeData) return false;
    auto* pCopy = static_cast<uint8_t*>(std::malloc(entry->nCodeSize));
    if (!pCopy) return false;
    std::memcpy(pCopy, stream.pData() + nCodeData + entry->nCodeOffset, entry->nCodeSize);
    const CCodeEntry* pOwner = module.pOwnerEntry();
    const SStringMode mode = pOwner && pOwner->source ? pOwner->source->stringMode : module.StringMode();
    CXError error;
    // The module owns the copy from here on, loaded or not.
    if (!module.bLoad(pCopy, entry->nCodeSize, bKeepVariables ? kLoadSameProcedure : kLoadReplace, mode, &error))
      return false;
    module.LoadNames();
    return true;
  }
  return false;
}
