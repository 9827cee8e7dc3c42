// Components reached by an application run as the launcher runs it: the
// program's code calls functions of the machine that need a component
// (the XML component's JSON contents, the run-time compiler), and the
// component is loaded by its number from the framework folder, on the
// run's own road.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/startup/PackedRun.h"

namespace {

// Code that traces the text on top of the stack (its call's slot below it).
constexpr char kTraceTop[] = "OP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n";

std::string Trace(const std::string& text) {
  return "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"" + text + "\" d:0\n" + kTraceTop;
}

using ComponentRunTest = CPackedRunTest;

TEST_F(ComponentRunTest, CompilingAProcedureLoadsTheRunTimeCompiler) {
  fixture::ApplicationSpec spec;
  spec.name = u"CompileRun";
  fixture::ProjectCodeSpec main;
  main.text = Trace("start") +
              "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"P\" d:0\nOP_PUSH_TEXT t:\"RENVOYER (\" d:0\n"
              "OP_PUSH_INT32 2\nOP_CALL_FUNCTION 0 9 0 1 0\n" +
              kTraceTop + Trace("end") + "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), 7) << output;
  // The compiler's own message for the text it refuses, with its place (a
  // missing compiler gives no message).
  EXPECT_EQ(output, "start\nParenth\xC3\xA8se attendue avant '' (2,1)\nend\n");
}

TEST_F(ComponentRunTest, AValueWrittenAsJsonLoadsTheXmlComponent) {
  fixture::ApplicationSpec spec;
  spec.name = u"JsonRun";
  fixture::ProjectCodeSpec main;
  main.text = Trace("start") + "OP_PUSH_EMPTY\nOP_PUSH_EMPTY\nOP_PUSH_INT32 5\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 324 0 1 0\n" +
              kTraceTop + Trace("end") + "OP_PUSH_INT32 7\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), 7) << output;
  EXPECT_EQ(output, "start\n5\nend\n");
}

}  // namespace
