// The container writer of the fixture kit, built into this test program
// (the virtual machine's suites do not link the fixture kit).
#include "tools/fixturekit/ContainerWriter.cpp"
#include "tools/fixturekit/StoredFormats.cpp"
