// The image of a running project that the development environment reads:
// its component links, its library table and its code sources, each named
// by a token (the object's address) that identifies it for the run.
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/codestore/CodeSource.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"
#include "vm/variables/serialization/ObjectIdentity.h"

namespace {

void WriteEmptyBlock(CBinaryStream& stream) { stream.nEndSizedBlock(stream.nBeginSizedBlock()); }

bool bLinkInImage(uint32_t kind) noexcept {
  return kind == kLinkInternalProject || kind == kLinkInternalLibrary || kind == kLinkInternalOwnLibrary ||
         kind == kLinkExternalProject || kind == kLinkExternalLibrary;
}

// A block holding a block with the first token, then the second token.
void WriteTokenPair(CBinaryStream& stream, uint64_t inner, uint64_t outer) {
  const uint32_t block = stream.nBeginSizedBlock();
  const uint32_t innerBlock = stream.nBeginSizedBlock();
  stream.WriteInt64(inner);
  stream.nEndSizedBlock(innerBlock);
  stream.WriteInt64(outer);
  stream.nEndSizedBlock(block);
}

}  // namespace

int32_t CProject::nSaveState(CBinaryStream& stream, CXError& error) {
  const uint32_t image = stream.nBeginSizedBlock();
  WriteEmptyBlock(stream);
  for (const auto& link : m_loadedLinks) {
    if (!bLinkInImage(link->kind)) continue;
    stream.WriteInt32(link->kind);
    const uint32_t block = stream.nBeginSizedBlock();
    if (const int32_t answer = link->nSaveState(stream, error); answer != 0) {
      stream.nEndSizedBlock(block);
      stream.nEndSizedBlock(image);
      return answer;
    }
    stream.WriteInt64(nObjectIdentity(link.get()));
    stream.nEndSizedBlock(block);
  }
  stream.WriteInt32(0);
  CLibraryListLock lock(*this);
  stream.WriteInt32(static_cast<uint32_t>(m_libraries.size()));
  for (const auto& library : m_libraries) {
    const uint32_t slot = stream.nBeginSizedBlock();
    if (library && !(library->flags & kLibrarySearchedLast)) WriteTokenPair(stream, nObjectIdentity(library->link), nObjectIdentity(library.get()));
    stream.nEndSizedBlock(slot);
  }
  stream.WriteInt32(static_cast<uint32_t>(m_codeSources.size()));
  for (const auto& source : m_codeSources) {
    const uint32_t block = stream.nBeginSizedBlock();
    WriteTokenPair(stream, source->nBufferSlot, nObjectIdentity(source.get()));
    stream.nEndSizedBlock(block);
  }
  stream.nEndSizedBlock(image);
  return 0;
}

int32_t CProject::nSaveLinks(CBinaryStream& stream, CXError& error) {
  const uint32_t image = stream.nBeginSizedBlock();
  WriteEmptyBlock(stream);
  for (const auto& link : m_loadedLinks) {
    stream.WriteInt32(link->kind);
    const uint32_t block = stream.nBeginSizedBlock();
    stream.WriteInt64(nObjectIdentity(link.get()));
    const int32_t answer = link->nSaveState(stream, error);
    stream.nEndSizedBlock(block);
    if (answer != 0) {
      stream.nEndSizedBlock(image);
      return answer;
    }
  }
  stream.WriteInt32(0);
  stream.nEndSizedBlock(image);
  return 0;
}

int32_t CProject::nSaveProjectCode(CBinaryStream& stream, CXError& error) {
  IProjectRuntime* runtime = m_environment.runtime;
  const uint32_t image = stream.nBeginSizedBlock();
  WriteEmptyBlock(stream);
  int32_t result = runtime ? runtime->nWriteCodeInstancesImage(*this, stream, error) : 0;
  if (result == 0) {
    WriteEmptyBlock(stream);
    if (runtime) result = runtime->nWriteClassTableImage(*this, stream, error);
  }
  stream.nEndSizedBlock(image);
  return result;
}

void CProject::WalkStaticData(IStaticDataVisitor& visitor) {
  if (m_observer) m_observer->VisitStaticData(*this, visitor);
  for (const std::shared_ptr<CCodeSource>& source : m_codeSources) visitor.CodeSource(source->name, *source);
  if (IProjectRuntime* runtime = m_environment.runtime)
    for (const std::u16string& name : m_classTable.Names()) runtime->VisitStaticMembers(*this, name, visitor);
}
