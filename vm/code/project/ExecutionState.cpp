// The blocks a program dump holds for a project prepared for execution and
// for the components that carry a project of their own.
#include "vm/code/project/ExecutionState.h"

#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/project/Project.h"

namespace {

// One block holding what the writer writes; when it fails the block is cut
// back to empty.
template <typename Writer>
void WriteBlock(CBinaryStream& stream, Writer write) {
  const uint32_t block = stream.nBeginSizedBlock();
  if (!write()) {
    stream.bSetPosition(block + 4);
    stream.SetSize(block + 4);
  }
  stream.nEndSizedBlock(block);
}

bool bWriteValues(const SExecutionState& state, CBinaryStream& stream) {
  bool written = true;
  WriteBlock(stream, [&] {
    written = stream.WriteInt64(state.project) && stream.WriteInt64(state.elementTable) &&
              stream.WriteInt64(state.context);
    return written;
  });
  return written;
}

}  // namespace

void CProject::WriteMemberState(CBinaryStream& stream) {
  WriteBlock(stream, [&] {
    CXError error;
    return nSaveState(stream, error) == 0 && !error.bIsError();
  });
}

void CProject::WriteExecutionState(const SExecutionState& state, CBinaryStream& stream) {
  WriteBlock(stream, [&] {
    if (!bWriteValues(state, stream)) return false;
    WriteMemberState(stream);
    return true;
  });
}

void CProject::WriteExecutionStateOuter(const SExecutionState& state, CBinaryStream& stream) {
  WriteBlock(stream, [&] {
    if (!stream.WriteInt64(state.record)) return false;
    WriteExecutionState(state, stream);
    return true;
  });
}

void CProject::WriteComponentState(CProjectComponentLink& link, const SExecutionState& state, CBinaryStream& stream) {
  WriteBlock(stream, [&] {
    if (!bWriteValues(state, stream)) return false;
    WriteBlock(stream, [&] {
      CXError error;
      if (link.nSaveState(stream, error) != 0 || error.bIsError()) return false;
      // The link of an internal component project writes the project's image
      // itself; that of any other component only its texts.
      if (link.kind == kLinkInternalProject || !link.ownedProject) return true;
      return link.ownedProject->nSaveState(stream, error) == 0 && !error.bIsError();
    });
    return true;
  });
}

void CProject::WriteComponentStateOuter(CProjectComponentLink& link, const SExecutionState& state,
                                        CBinaryStream& stream) {
  WriteBlock(stream, [&] {
    if (!stream.WriteInt64(state.record)) return false;
    WriteComponentState(link, state, stream);
    return true;
  });
}

void CProject::WriteComponentStates(const SExecutionState& state, CBinaryStream& stream) {
  uint32_t count = 0;
  for (const auto& link : m_loadedLinks)
    if (link->ownedProject) ++count;
  stream.WriteInt32(count);
  for (const auto& link : m_loadedLinks) {
    if (!link->ownedProject) continue;
    SExecutionState component = state;
    component.record = nObjectIdentity(link.get());
    component.project = nObjectIdentity(link->ownedProject.get());
    WriteComponentStateOuter(*link, component, stream);
  }
}
