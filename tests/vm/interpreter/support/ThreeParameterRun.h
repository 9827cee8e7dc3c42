#pragma once
// A run of a procedure P(v0, v1, v2) with a fourth local, called with two
// arguments (3 and 5): three parameters, the larger of passed and declared.
// Its body is the case's.
#include <cstdint>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"

namespace sourcetest {

inline std::string Int(int32_t n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; }

struct SThreeParameterRun {
  bool bRun(const std::string& body) {
    SProcedureSpec spec;
    spec.name = u"P";
    spec.nObjectLow = 6;
    spec.nMandatory = 2;
    spec.nDeclared = 3;
    spec.locals = {{8, 0}, {8, 0}, {8, 0}, {8, 0}};
    spec.text = body;
    project.Add(spec);
    EXPECT_TRUE(project.bBuild());
    project.Attach(h.context);
    h.Load(CallText(Int(3) + Int(5), 2, 6) + "OP_RETURN_VALUE\n", 600);
    return h.bRun();
  }
  CProcedureProject project;
  CInterpreterHarness h;
};

// Stores the count on top into local 3, drops the n references under it
// and answers the count.
inline std::string CountAfter(uint32_t nReferences) {
  std::string text = "OP_STORE_LOCAL 3\n";
  for (uint32_t i = 0; i < nReferences; ++i) text += "OP_POP\n";
  return text + "OP_PUSH_LOCAL_INT32 3\nOP_RETURN_VALUE\n";
}

}  // namespace sourcetest
