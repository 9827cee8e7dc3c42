/*
 * Checks what starting the library sets up and what ending it takes down: the application, the
 * field heap, the window classes and the lines written to the debugger output. That state is
 * global to the process, so a test that starts the library also ends it before the next one runs.
 * The class registration and static object tests work without a start.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/library/FieldHeap.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/objectmodel/library/StaticObjects.h"
#include "controls/objectmodel/library/WindowClasses.h"
#include "controls/objectmodel/windows/WindowObject.h"
#include "platform/DebugOutput.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Window.h"

namespace {

// Used only as a number that names the module; the debugger line prints it as 00001000.
void* const kModule = reinterpret_cast<void*>(0x1000);

TEST(LibraryStart, MakesTheLibraryStateAndTheEndClearsIt) {
  ASSERT_EQ(nStartControlsLibrary(kModule), 1);
  EXPECT_NE(pTheApplication(), nullptr);
  EXPECT_NE(pFieldHeap(), nullptr);
  EXPECT_NE(nCreationSlot(), platform::kNoThreadSlot);
  platform::ui::WindowClassSpec spec{};
  ASSERT_TRUE(platform::ui::FindWindowClass(kModule, kFieldClassName, &spec));
  EXPECT_EQ(spec.windowExtra, 4);
  EXPECT_TRUE(platform::ui::FindWindowClass(kModule, kScrollBarClassName, &spec));
  void* block = pFieldHeap()->pAllocate(64);
  EXPECT_NE(block, nullptr);  // the end frees it with the heap
  EXPECT_EQ(nEndControlsLibrary(), 1);
  EXPECT_EQ(pTheApplication(), nullptr);
  EXPECT_EQ(pFieldHeap(), nullptr);
  EXPECT_FALSE(platform::ui::FindWindowClass(kModule, kFieldClassName, &spec));
  EXPECT_FALSE(platform::ui::FindWindowClass(kModule, kHookClassName, &spec));  // no procedure left behind
}

// The listener is a plain function without state of its own, so the text it hears is gathered
// here.
std::u16string gDebugLines;
void HearDebugLine(const char16_t* text) { gDebugLines += text; }

TEST(LibraryStart, WritesWhereTheLibrarySitsToTheDebuggerOutput) {
  // Text from an earlier run in the same process would spoil the comparison with the first line.
  gDebugLines.clear();
  platform::DebugOutputListener previous = platform::SetDebugOutputListener(HearDebugLine);
  ASSERT_EQ(nStartControlsLibrary(kModule), 1);
  // The former listener is put back before the end, so only what the start writes is gathered.
  platform::SetDebugOutputListener(previous);
  nEndControlsLibrary();
  const std::u16string first = u"OBJ: hModule=00001000\n";
  ASSERT_EQ(gDebugLines.substr(0, first.size()), first);
  size_t base = gDebugLines.find(u"stMbi.BaseAddress=");
  size_t allocation = gDebugLines.find(u"stMbi.AllocationBase=");
  ASSERT_NE(base, std::u16string::npos);
  ASSERT_NE(allocation, std::u16string::npos);
  // The allocation line is the last: after its label come eight digits and the line break, nine
  // characters.
  EXPECT_EQ(gDebugLines.size(), allocation + std::u16string(u"stMbi.AllocationBase=").size() + 9);
  EXPECT_EQ(gDebugLines.back(), u'\n');
}

TEST(LibraryStart, AClassRegisteredWithTheSameProcedureCountsAsDone) {
  EXPECT_TRUE(bRegisterWindowClass(u"KVTestClass", FieldWndProc, kModule));
  EXPECT_TRUE(bRegisterWindowClass(u"KVTestClass", FieldWndProc, kModule));
  // The name is taken by another procedure, so this is refused instead of counting as done.
  EXPECT_FALSE(bRegisterWindowClass(u"KVTestClass", HookWndProc, kModule));
  // The class is registered for the process, so it is removed to keep later tests and repeated
  // runs unaffected.
  platform::ui::UnregisterWindowClass(u"KVTestClass", kModule);
}

TEST(StaticObjects, ExistFromLoad) {
  EXPECT_EQ(kEmptyFlagSet.words[3], 0u);
  EXPECT_EQ(kFullFlagSet.words[0], 0xFFFFFFFFu);
  EXPECT_EQ(SharedFontCache().entries.nBucketCount(), 31u);
  EXPECT_EQ(TimerMap().nBucketCount(), 43u);
  uint16_t format = nClipboardFormat(kClipboardImageListSource);
  // Zero is the answer for a failed registration, so it must be ruled out before the identifiers
  // are compared.
  EXPECT_NE(format, 0);
  // Registering the name again gives the same identifier.
  EXPECT_EQ(platform::ui::RegisterClipboardFormat(u"Kelvara ListeImage Source"), format);
}

}  // namespace
