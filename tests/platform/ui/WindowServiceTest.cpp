/*
 * Tests the window service from both ends of its socket. In most tests a child process makes
 * windows and serves them while the test asks for lists or brings one forward; elsewhere the test
 * process starts the service itself, or a fake listener sends prepared replies. SetUp points
 * XDG_RUNTIME_DIR at a private folder before a child starts, so both sides find the same sockets.
 * The child reports in words: Made() holds those told at the start, and Stop() returns those told
 * at the end, so listings must come before Stop().
 */
#include "platform/ui/WindowService.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/support/WindowServiceChild.h"

namespace platform::ui {
namespace {

namespace fs = std::filesystem;

using Answer = WindowServiceAnswer;

// Lays out each word lowest byte first, as the service's messages have it: Words({1}) is 01 00 00
// 00, and three words make 12 bytes.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(w >> shift));
  return bytes;
}

// Narrows each unit to one char, which suits the ASCII class names shown in failure messages.
std::string Utf16ForTest(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The fixed y of 10 and size of 50 by 40 matter to SeenAtEnd: a window made at x 60 covers {60,
// 10, 110, 50}.
Hwnd MakeTopLevel(const char16_t* className, uint32_t style, Hwnd owner, int32_t x) {
  return CreateWindow(0, className, u"", style, x, 10, 50, 40, owner, 0, nullptr, nullptr);
}

// The serving process's windows; it tells them in this order, then its
// z-order, top first (with the windows it took over from the test at the fork).
// The child window and the popup placed inside the application window are
// not top-level.
enum Told { kApplication, kHidden, kTool, kLongClass, kChild, kInner, kDesktop, kZOrder };

// A class name longer than the service tells.
const std::u16string kLongClassName(kMaxServiceClassName + 1, u'L');

// Runs in the child. The words returned must keep the order of Told, because the tests use its
// values as indexes.
testsupport::Words MakeWindows() {
  for (const char16_t* name : {u"KV7Wnd", u"Other", u"Tool", kLongClassName.c_str()}) {
    WindowClassSpec spec{};
    spec.procedure = DefaultWindowProc;
    spec.className = name;
    RegisterWindowClass(spec);
  }
  const Hwnd application = MakeTopLevel(u"KV7Wnd", WS_POPUP | WS_VISIBLE, 0, 0);       // visible
  const Hwnd hidden = MakeTopLevel(u"Other", WS_POPUP, 0, 60);                         // invisible
  const Hwnd tool = MakeTopLevel(u"Tool", WS_POPUP | WS_VISIBLE, application, 120);  // owned
  const Hwnd longClass = MakeTopLevel(kLongClassName.c_str(), WS_POPUP, 0, 0);
  const Hwnd child = CreateWindow(0, u"Other", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, application, 0, nullptr, nullptr);
  const Hwnd inner = MakeTopLevel(u"Other", WS_POPUP | WS_VISIBLE, 0, 0);
  // Made as a popup without a parent and then moved under the application window, so it has a
  // popup's style but is no longer top-level.
  SetParent(inner, application);
  testsupport::Words told{application, hidden, tool, longClass, child, inner, DesktopWindow()};
  // Walks from the topmost child of the desktop downwards; these words start at index kZOrder and
  // run to the end.
  for (Hwnd w = RelatedWindow(DesktopWindow(), GW_CHILD); w != 0; w = RelatedWindow(w, GW_HWNDNEXT)) told.push_back(w);
  return told;
}

// At its end: the foreground window, and whether the hidden window's place is as it was made.
testsupport::Words SeenAtEnd() {
  // Three windows have the class Other, but the child and the inner one are not top-level, so this
  // finds the hidden one.
  const Hwnd hidden = FindTopLevelWindow(u"Other", nullptr);
  Rect place{};
  WindowRect(hidden, &place);
  return {GetForegroundWindow(), place == Rect{60, 10, 110, 50} ? 1u : 0u};
}

// In the child: a window of a thread of its own, whose procedure notes how
// its activation reached it (1: called on its own thread, 2: sent from another).
struct WorkerWindow {
  // The flags and notes are atomic because the worker thread and other threads of the child use
  // them without a lock.
  std::thread thread;
  std::atomic<bool> stop{false};
  std::atomic<uint32_t> ownThread{0};
  std::atomic<uint32_t> activation{0};
};

WorkerWindow& Worker() {
  // Never deleted, so no destructor runs at process exit; destroying a std::thread that is still
  // joinable would end the process with an error.
  static auto* worker = new WorkerWindow;
  return *worker;
}

int32_t WorkerProcedure(Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  // Stays 0 if no activation comes. It becomes 1 when both conditions hold: the procedure runs on
  // the window's own thread and is not answering a sent message.
  if (message == WM_ACTIVATE && wParam == WA_ACTIVE)
    Worker().activation = CurrentThreadId() == Worker().ownThread && !InSendMessage() ? 1 : 2;
  return DefaultWindowProc(window, message, wParam, lParam);
}

testsupport::Words MakeWorkerWindow() {
  WindowClassSpec spec{};
  spec.procedure = WorkerProcedure;
  spec.className = u"Worker";
  RegisterWindowClass(spec);
  std::promise<Hwnd> made;
  std::future<Hwnd> window = made.get_future();
  Worker().thread = std::thread([&made] {
    // Noted before the window exists, so the procedure has the right id to compare with from its
    // first message.
    Worker().ownThread = CurrentThreadId();
    made.set_value(MakeTopLevel(u"Worker", WS_POPUP, 0, 0));
    // Peeking instead of waiting lets the loop notice stop between turns. 2000 turns of 5 ms also
    // end the thread after some ten seconds if nobody sets it.
    for (int turn = 0; turn < 2000 && !Worker().stop; ++turn) {
      Message message;
      while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) DispatchMessage(message);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // An empty answer fails the test's check for exactly one word, instead of leaving the child
  // waiting forever.
  if (window.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {};
  return {window.get()};
}

testsupport::Words WorkerSeenAtEnd() {
  // Stop must be set before the join, or the join would wait for the loop to run out. After the
  // join the worker can no longer change the activation.
  Worker().stop = true;
  Worker().thread.join();
  return {Worker().activation, GetForegroundWindow()};
}

// In the child: the service started on a thread that never looks at its
// queue until the test ends it.
struct BusyThread {
  // The three flags are plain bools guarded by lock; changed is notified after started or stop is
  // set.
  std::thread thread;
  std::mutex lock;
  std::condition_variable changed;
  bool started = false, served = false, stop = false;
};

BusyThread& Busy() {
  static auto* busy = new BusyThread;
  return *busy;
}

testsupport::Words StartServiceOnABusyThread() {
  Busy().thread = std::thread([] {
    // The lock is held while the service starts, so the starter cannot see started before served
    // has its value.
    std::unique_lock lock(Busy().lock);
    Busy().served = StartWindowService();
    Busy().started = true;
    Busy().changed.notify_all();
    // Waiting on the condition variable instead of pumping messages is what leaves requests
    // unserved. The service is then stopped on the thread that started it.
    Busy().changed.wait_for(lock, std::chrono::seconds(10), [] { return Busy().stop; });
    if (Busy().served) StopWindowService();
  });
  std::unique_lock lock(Busy().lock);
  // The predicate is checked before waiting, so a notification sent before this thread got here is
  // not missed.
  Busy().changed.wait_for(lock, std::chrono::seconds(10), [] { return Busy().started; });
  return {Busy().served ? 1u : 0u};
}

testsupport::Words EndTheBusyThread() {
  {
    // The lock is given up at the end of this block. Held over the join it would deadlock, since
    // the busy thread needs it to return from its wait.
    std::lock_guard lock(Busy().lock);
    Busy().stop = true;
    Busy().changed.notify_all();
  }
  Busy().thread.join();
  return {1};
}

// Gives each test a private runtime folder and a child that is stopped again, and puts the
// environment back afterwards.
class WindowService : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    base_ = fs::temp_directory_path() / ("kp-window-service-" + std::to_string(getpid()));
    fs::create_directories(base_);
    fs::permissions(base_, fs::perms::owner_all, fs::perm_options::replace);
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    previous_ = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", base_.c_str(), 1);
  }
  void TearDown() override {
    // The child goes first, since its socket lies in the folder removed below. Tests that have
    // already called Stop come through here too.
    child_.Stop();
    if (previous_) {
      setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    fs::remove_all(base_);
  }

  void StartChild() {
    ASSERT_TRUE(child_.bStart(MakeWindows, SeenAtEnd)) << "the child did not start its service";
    // Seven told words come before the z-order, which must hold at least the four top-level
    // windows made there.
    ASSERT_GE(child_.Made().size(), size_t(kZOrder + 4));
  }
  // The child's top-level windows (those made before the fork included).
  size_t ChildWindowCount() const { return child_.Made().size() - kZOrder; }
  uint32_t Made(Told which) const { return child_.Made()[which]; }
  std::vector<TopLevelWindowInfo> List() {
    std::vector<TopLevelWindowInfo> listed;
    // EXPECT, not ASSERT, because a fatal assertion can only be used in a function returning void.
    EXPECT_EQ(ListProcessWindows(child_.Id(), &listed), Answer::kDone);
    return listed;
  }
  // Must follow the service's own naming, a socket named after the process id in kp-windows,
  // because FakeService binds here to be found.
  std::string SocketOf(uint32_t process) const {
    return (base_ / "kp-windows" / (std::to_string(process) + ".sock")).string();
  }

  fs::path base_;
  std::optional<std::string> previous_;
  testsupport::WindowServiceChild child_;
};

TEST_F(WindowService, ListsAnotherProcesssTopLevelWindowsTopFirst) {
  StartChild();
  const std::vector<TopLevelWindowInfo> listed = List();
  ASSERT_EQ(listed.size(), ChildWindowCount());
  struct Expected {
    uint32_t window, owner;
    bool visible;
    std::u16string className;
  };
  // The rows differ in what is told: owner, visibility, and a class name one unit too long that
  // arrives cut to kMaxServiceClassName.
  const Expected table[] = {{Made(kApplication), 0, true, u"KV7Wnd"},
                            {Made(kHidden), 0, false, u"Other"},
                            {Made(kTool), Made(kApplication), true, u"Tool"},
                            {Made(kLongClass), 0, false, kLongClassName.substr(0, kMaxServiceClassName)}};
  // The z-order is compared by position and the details below by handle, because windows from
  // before the fork may stand in between.
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i].window, Made(Told(kZOrder + i))) << i;
  for (const Expected& row : table) {
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const auto& w) { return w.window == row.window; });
    ASSERT_NE(found, listed.end()) << Utf16ForTest(row.className);
    EXPECT_EQ(found->owner, row.owner) << Utf16ForTest(row.className);
    EXPECT_EQ(found->visible, row.visible) << Utf16ForTest(row.className);
    EXPECT_EQ(found->className, row.className);
  }
}

TEST_F(WindowService, BringsAWindowForwardOnItsOwnThreadWithoutMovingIt) {
  StartChild();
  // The hidden window is the target, so showing it, raising it and making it foreground are each a
  // visible change.
  EXPECT_EQ(BringProcessWindowForward(child_.Id(), Made(kHidden), 13), Answer::kDone);
  const std::vector<TopLevelWindowInfo> listed = List();
  ASSERT_EQ(listed.size(), ChildWindowCount());
  EXPECT_EQ(listed[0].window, Made(kHidden)) << "top of the z-order";
  EXPECT_TRUE(listed[0].visible) << "shown with the command given";
  // The child is asked for its last words only now, after the listing, which needs it running.
  const testsupport::Words end = child_.Stop();
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0], Made(kHidden)) << "the foreground window";
  EXPECT_EQ(end[1], 1u) << "neither moved nor resized";
}

TEST_F(WindowService, AWindowOfAnotherThreadIsBroughtForwardOnThatThread) {
  ASSERT_TRUE(child_.bStart(MakeWorkerWindow, WorkerSeenAtEnd));
  ASSERT_EQ(child_.Made().size(), 1u);
  // The window belongs to the worker while the service was started elsewhere in the child, so the
  // request has to cross to the worker's thread to give 1 instead of 2.
  EXPECT_EQ(BringProcessWindowForward(child_.Id(), child_.Made()[0], 13), Answer::kDone);
  const testsupport::Words end = child_.Stop();
  ASSERT_EQ(end.size(), 2u);
  EXPECT_EQ(end[0], 1u) << "activated on its own thread, not sent from another";
  EXPECT_EQ(end[1], child_.Made()[0]);
}

// The service waits a bounded time for the thread; the asking side waits
// longer, so that it hears why nothing came.
TEST_F(WindowService, ARequestItsThreadDoesNotServeIsToldAsNotServed) {
  ASSERT_TRUE(child_.bStart(StartServiceOnABusyThread, EndTheBusyThread));
  ASSERT_EQ(child_.Made(), testsupport::Words{1u}) << "the busy thread started the service";
  std::vector<TopLevelWindowInfo> listed;
  // kNotServed, not kNoAnswer: the service did reply, although the thread it depends on never
  // looked at its queue.
  EXPECT_EQ(ListProcessWindows(child_.Id(), &listed), Answer::kNotServed);
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(child_.Stop(), testsupport::Words{1u});
}

TEST_F(WindowService, AnUnknownWindowChangesNothingAndSaysSo) {
  StartChild();
  const std::vector<TopLevelWindowInfo> before = List();
  // Besides 0 and all ones, the list has a handle with the application's low 16 bits but a
  // different upper half, and three real windows that are not top-level: the child, the inner
  // popup and the desktop.
  for (uint32_t window : {0u, Made(kApplication) + 0x10000u, 0xFFFFFFFFu, Made(kChild), Made(kInner), Made(kDesktop)})
    EXPECT_EQ(BringProcessWindowForward(child_.Id(), window, 13), Answer::kUnknownWindow) << window;
  const std::vector<TopLevelWindowInfo> after = List();
  ASSERT_EQ(after.size(), ChildWindowCount());
  ASSERT_EQ(before.size(), ChildWindowCount());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].window, before[i].window);
    EXPECT_EQ(after[i].visible, before[i].visible);
  }
}

TEST_F(WindowService, DamagedRequestsAreRefused) {
  StartChild();
  // A list request is the single word 1, 4 bytes; a forward request is 2, the window and the show
  // command, 12 bytes. The table damages one or the other.
  std::vector<uint8_t> listRequest = Words({1});
  std::vector<uint8_t> forward = Words({2, Made(kApplication), 13});
  auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  // One extra byte must be refused as well, so a request has to match its length exactly.
  auto longer = [](std::vector<uint8_t> bytes) {
    bytes.push_back(0);
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> request;
  } table[] = {
      {"empty", {}},
      {"list one byte short", cut(listRequest, 3)},
      {"list one byte long", longer(listRequest)},
      {"list with a window field", Words({1, Made(kApplication)})},
      {"forward one byte short", cut(forward, 11)},
      {"forward one field short", cut(forward, 8)},
      {"forward one byte long", longer(forward)},
      {"unknown kind", Words({3})},
      {"kind 0", Words({0, Made(kApplication), 13})},
      {"longer than any request", Words({2, Made(kApplication), 13, 0, 0})},
  };
  for (const auto& row : table) {
    std::vector<uint8_t> reply;
    // The exchange itself has to succeed: a damaged request gets the one-word answer 1, refused,
    // and not a dropped connection. The service must also survive each row to answer the next.
    ASSERT_TRUE(ExchangeWithWindowService(child_.Id(), row.request, &reply)) << row.name;
    EXPECT_EQ(reply, Words({1})) << row.name;
  }
  const std::vector<TopLevelWindowInfo> listed = List();
  ASSERT_EQ(listed.size(), ChildWindowCount());
  EXPECT_EQ(listed[0].window, Made(kZOrder)) << "nothing was brought forward";
}

TEST_F(WindowService, AProcessWithoutTheServiceAnswersNothing) {
  // Starts with one entry, so an empty list afterwards shows that the call clears it even without
  // an answer.
  std::vector<TopLevelWindowInfo> listed(1);
  EXPECT_EQ(ListProcessWindows(uint32_t(getpid()), &listed), Answer::kNoAnswer);
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(BringProcessWindowForward(0x7FFFFFF0u, 1, 13), Answer::kNoAnswer);
}

TEST_F(WindowService, StartsNestAndTheLastStopRemovesTheSocket) {
  const std::string socket = SocketOf(uint32_t(getpid()));
  ASSERT_TRUE(StartWindowService());
  // Starts are counted: two starts need two stops before the socket disappears.
  ASSERT_TRUE(StartWindowService());
  EXPECT_TRUE(fs::is_socket(socket));
  StopWindowService();
  EXPECT_TRUE(fs::is_socket(socket)) << "one start is left";
  StopWindowService();
  EXPECT_FALSE(fs::exists(socket));
  StopWindowService();  // one stop too many does nothing
}

TEST_F(WindowService, TheFolderIsTheUsersAloneOrRefused) {
  const fs::path folder = base_ / "kp-windows";
  // The folder did not exist in the fresh base, so this call creates it, and the lstat below
  // examines what it made.
  ASSERT_EQ(WindowServiceFolder(), folder.string());
  struct stat status {};
  ASSERT_EQ(lstat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(status.st_uid, geteuid());
  // The owner keeps full rights in each mode; a single extra right for the group or for others is
  // enough for refusal. 0710, for example, adds only the group's search right.
  for (mode_t mode : {0750, 0705, 0701, 0710}) {
    ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    EXPECT_EQ(WindowServiceFolder(), "") << std::oct << mode;
    EXPECT_FALSE(StartWindowService()) << std::oct << mode;
  }
  // Back to an accepted mode, so that the link is the one remaining reason for refusal: its target
  // is the same folder that passed above.
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  fs::rename(folder, base_ / "real");
  fs::create_directory_symlink(base_ / "real", folder);
  EXPECT_EQ(WindowServiceFolder(), "") << "a link is refused";
}

TEST_F(WindowService, WithoutAnAbsoluteRuntimeFolderTheUsersTemporaryFolderServes) {
  const std::string expected = "/tmp/kp-windows-" + std::to_string(geteuid());
  // Unset, empty and relative must act alike. The cast gives the null pointer the type of the
  // literals, without which the braced list has no common type.
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
    if (runtime) {
      setenv("XDG_RUNTIME_DIR", runtime, 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(WindowServiceFolder(), expected) << (runtime ? runtime : "unset");
  }
  struct stat status {};
  ASSERT_EQ(lstat(expected.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);
}

// A listener in this process that answers one connection with set bytes.
class FakeService {
 public:
  FakeService(const std::string& path, std::vector<uint8_t> reply) : reply_(std::move(reply)) {
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding and listening finish before the constructor returns, so a client can connect at
    // once, even before the thread reaches accept.
    bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 1) == 0;
    path_ = path;
    if (bound_) thread_ = std::thread([this] { AnswerOne(); });
  }
  ~FakeService() {
    // The thread must end before its socket is closed. It waits in accept until someone connects,
    // so a bound fake needs one request. Removing the path lets the next one bind to the same
    // name.
    if (thread_.joinable()) thread_.join();
    close(socket_);
    unlink(path_.c_str());
  }
  bool bound_ = false;

 private:
  void AnswerOne() {
    const int connection = accept(socket_, nullptr, nullptr);
    if (connection < 0) return;
    uint8_t request[16];
    // Reads until the asking side ends its sending, so the reply goes out after the whole request
    // has been taken.
    while (read(connection, request, sizeof request) > 0) {
    }
    (void)!write(connection, reply_.data(), reply_.size());
    close(connection);
  }
  int socket_ = -1;
  std::string path_;
  std::vector<uint8_t> reply_;
  std::thread thread_;
};

TEST_F(WindowService, DamagedListRepliesAreNotTaken) {
  // Also creates the folder in which the fakes bind their sockets.
  ASSERT_FALSE(WindowServiceFolder().empty());
  const std::vector<uint8_t> name = {'K', 0, 'V', 0};
  auto with = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Answer 0, one window, then its handle 0x10, owner 0, visible 1 and a name length of 2 units,
  // followed by the 4 bytes of the name: 28 bytes in all.
  const std::vector<uint8_t> good = with(Words({0, 1, 0x10, 0, 1, 2}), name);
  // The length counts 16-bit units, so the name takes twice as many bytes.
  const std::vector<uint8_t> longestName =
      with(Words({0, 1, 0x10, 0, 1, uint32_t(kMaxServiceClassName)}), std::vector<uint8_t>(2 * kMaxServiceClassName, 'x'));
  // The limits themselves must be accepted; the rows with one more than the limit are refused.
  // Each window here is hidden, without owner and with an empty name.
  std::vector<uint8_t> mostWindows = Words({0, uint32_t(kMaxServiceWindows)});
  for (uint32_t i = 1; i <= kMaxServiceWindows; ++i) mostWindows = with(mostWindows, Words({i, 0, 0, 0}));
  const struct {
    const char* name;
    std::vector<uint8_t> reply;
    Answer answer;
    size_t windows;
  } table[] = {
      {"whole", good, Answer::kDone, 1},
      {"no windows", Words({0, 0}), Answer::kDone, 0},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), Answer::kNoAnswer, 0},
      {"one byte long", with(good, {0}), Answer::kNoAnswer, 0},
      {"one field short", Words({0, 1, 0x10, 0, 1}), Answer::kNoAnswer, 0},
      {"no count", Words({0}), Answer::kNoAnswer, 0},
      {"visible 2", with(Words({0, 1, 0x10, 0, 2, 2}), name), Answer::kNoAnswer, 0},
      {"name too long", Words({0, 1, 0x10, 0, 1, uint32_t(kMaxServiceClassName + 1)}), Answer::kNoAnswer, 0},
      {"too many windows", Words({0, uint32_t(kMaxServiceWindows + 1)}), Answer::kNoAnswer, 0},
      {"longest name", longestName, Answer::kDone, 1},
      {"most windows", mostWindows, Answer::kDone, kMaxServiceWindows},
      {"refused", Words({1}), Answer::kRefused, 0},
      {"not served", Words({3}), Answer::kNotServed, 0},
      {"refused with more", Words({1, 0}), Answer::kNoAnswer, 0},
      {"unknown answer", Words({4}), Answer::kNoAnswer, 0},
      {"empty", {}, Answer::kNoAnswer, 0},
  };
  // A process number without a service of its own; the fake at its socket path answers instead.
  const uint32_t process = 0x7FFFFFF1u;
  for (const auto& row : table) {
    FakeService fake(SocketOf(process), row.reply);
    ASSERT_TRUE(fake.bound_) << row.name;
    std::vector<TopLevelWindowInfo> listed;
    EXPECT_EQ(ListProcessWindows(process, &listed), row.answer) << row.name;
    // A reply that is damaged at any point must leave no windows listed, not those read before the
    // damage.
    EXPECT_EQ(listed.size(), row.windows) << row.name;
  }
}

}  // namespace
}  // namespace platform::ui
