/*
 * Turns the bytes of an inline structure description into a description object, one at a time per
 * reader. bRead copies the bytes into the reader's stream, rewinds it and lets a new description
 * read itself with the types chosen at construction. A reader can be used again: each bRead
 * replaces the last result.
 */
#include "vm/interpreter/declarations/CompiledDescriptions.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/loop/InlineValueTypes.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kStreamGrowth = 100;

}  // namespace

CCompiledDescriptionReader::CCompiledDescriptionReader(IValueTypeContext* pLibraryTypes) noexcept
    : m_pTypes(pLibraryTypes ? pLibraryTypes : pDefaultTypeContext()), m_stream(kStreamGrowth) {}

CCompiledDescriptionReader::~CCompiledDescriptionReader() {
  if (m_pDescription) m_pDescription->Release();
}

bool CCompiledDescriptionReader::bRead(const uint8_t* pBytes, uint32_t nLength, uint32_t nCodeVersion,
                                       uint32_t nCharacterMode, CXError* pError) noexcept {
  // The old description goes first, so a failed read leaves null and not the previous result. A
  // caller that still needs the old one must hold its own reference.
  if (m_pDescription) m_pDescription->Release();
  m_pDescription = nullptr;
  m_stream.Clear();
  // Writing moves the stream's position, so it is set back to the start for reading.
  if ((nLength && !m_stream.WriteBytes(pBytes, nLength)) || !m_stream.bSetPosition(0)) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  auto* pRead = new (std::nothrow) CStructureDescription;
  if (!pRead) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  if (!pRead->bRead(m_stream, nTypeReadFlags(nCharacterMode, nCodeVersion), m_pTypes)) {
    pRead->Release();
    // An error already set says more than the general one and is kept.
    if (!pError->bIsError()) SetVmError(pError, kErrInvalidInstruction);
    return false;
  }
  m_pDescription = pRead;
  return true;
}

CCompiledDescriptionReader* NewCompiledDescription(IValueTypeContext* pLibraryTypes) noexcept {
  return new (std::nothrow) CCompiledDescriptionReader(pLibraryTypes);
}
