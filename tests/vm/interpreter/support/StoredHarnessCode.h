#pragma once
// A harness whose code runs from a module of a code store: what is written
// into the module's bytes (the debugger's breakpoints) is what runs.
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "vm/code/codemodules/CodeModule.h"

namespace sourcetest {

// Assembles the text into the harness and into a procedure of the
// project (built here: one per project), whose module the harness then
// runs; null when the text or the module does not load.
inline CCodeModule* pRunFromStore(CInterpreterHarness& h, CProcedureProject& project, const std::string& text,
                                  uint32_t nObjectLow, uint32_t nCodeId = 0x00010001) {
  h.Load(text, 600);
  SProcedureSpec spec = Procedure(u"Go", u"Main", nObjectLow, text);
  spec.nCodeId = nCodeId;
  spec.bWithLines = true;
  project.Add(spec);
  CCodeModule* pModule = nullptr;
  CXError error;
  if (!project.bBuild() || project.store.nGetModule(project.pEntry(nObjectLow, nCodeId), &pModule, false, &error) != kModuleReady)
    return nullptr;
  FillBlockFromModule(h.block, *pModule);
  h.code->SetPosition(0);
  return pModule;
}

}  // namespace sourcetest
