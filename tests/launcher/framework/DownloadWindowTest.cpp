// The framework download window: its window and controls, the question,
// the worker it starts on yes and stops on "Annuler", the progress bar, and
// what a run takes and gives back (windows, the class, threads).
#include "launcher/download/DownloadWindow.h"

#include <pthread.h>

#include <chrono>
#include <thread>

#include "common/profile/ProfileFile.h"
#include "platform/DevicePaths.h"
#include "platform/LastError.h"
#include "platform/MessageBox.h"
#include "platform/controls/CommonControls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Metrics.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/launcher/framework/HttpsServerFixture.h"

namespace {

namespace ui = platform::ui;
using launcher::DownloadWindowObject;

// Linux lists one entry under /proc/self/task for each live thread, the caller included, so the
// distance between the two iterators is the thread count and never less than 1.
size_t ThreadCount() {
  return size_t(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The thread count once it has come down to `expected` (an ended thread
// leaves the process a moment after its handle is signalled), or after 2 s.
size_t SettledThreadCount(size_t expected) {
  // 400 waits of 5 ms make the 2 s. The count is read afresh after the loop, so a thread that
  // stays shows up in the returned number and fails the caller's comparison.
  for (int i = 0; i < 400 && ThreadCount() > expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return ThreadCount();
}

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
// is 1792 + 1, which is 1 modulo 256. A block lost or written in the wrong place therefore changes
// the text.
std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
  return bytes;
}

// Reads in binary so that no byte is altered. A file that cannot be opened gives an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Fixture for one run of the window per test: SetUp fills object_ and notes the counts of windows
// and threads, Run compares them after the window has closed. Subclasses override WhileAsked to
// inspect the window while it exists. The run wipes the password in object_, so a second run would
// not start from the same settings.
class DownloadWindow : public FrameworkDownload {
 protected:
  void SetUp() override {
    FrameworkDownload::SetUp();
    // Both counts are taken after the base SetUp, so whatever that leaves running belongs to the
    // baseline and is not mistaken for a leak.
    windows_ = ui::LiveWindowCount();
    threads_ = ThreadCount();
    local_ = dir_ / "local";
    std::ofstream(local_.string());  // made empty, as the launcher makes it
    object_.settings = settings_;
    object_.title = u"table";
    object_.question = u"Télécharger ?";
    object_.localFile = local_.string();
    // The hook gets `this` as its context, and Ask compares the question with object_, so the
    // fields are filled before any box can be answered.
    previous_ = platform::InstallMessageBoxHook({Ask, this});
  }
  void TearDown() override {
    // Put back first, because the hook holds a pointer to this fixture, which is gone after the
    // test.
    platform::InstallMessageBoxHook(previous_);
    FrameworkDownload::TearDown();
  }
  // What the question box does, in the window's run, before the answer.
  virtual void WhileAsked() {}
  // Stands in for the message box and runs inside RunDownloadWindow, with the window made and the
  // worker not yet started. The answer is read last, after WhileAsked has returned.
  static int32_t Ask(void* context, uint32_t owner, std::u16string_view text, std::u16string_view caption,
                     uint32_t flags) {
    auto* test = static_cast<DownloadWindow*>(context);
    ++test->asked_;
    EXPECT_EQ(owner, test->object_.window) << "the window owns its question";
    EXPECT_EQ(text, test->object_.question);
    EXPECT_EQ(caption, u"table");
    // The low four bits of the flags select the buttons; icon and other style bits are left out of
    // the comparison.
    EXPECT_EQ(flags & 0xF, platform::kMessageBoxYesNo);
    // From the question on, every position the bar is given is seen.
    if (test->watchBar_) test->spy_.Watch(test->object_.progressBar);
    test->WhileAsked();
    return test->answer_;
  }
  // Runs the window and checks that it gives back what it made.
  uint32_t Run() {
    const uint32_t result = launcher::RunDownloadWindow(object_);
    EXPECT_EQ(ui::LiveWindowCount(), windows_) << "the window and its controls are destroyed";
    EXPECT_EQ(SettledThreadCount(threads_), threads_) << "no worker outlives the window";
    EXPECT_EQ(object_.worker, platform::kNoObject);
    EXPECT_TRUE(object_.settings.password.empty()) << "the password is wiped after the run";
    // A class left registered would make the next run fail with kErrorClassAlreadyExists.
    ui::WindowClassSpec spec{};
    EXPECT_FALSE(ui::FindWindowClass(nullptr, launcher::kDownloadWindowClass, &spec)) << "the class is unregistered";
    return result;
  }
  // The bar's positions set while the run went on.
  std::vector<uint32_t> BarPositions() const {
    // Keeps the order in which the messages were recorded, which the sorted check relies on. The
    // list is filled only if watchBar_ was set before Run, as Ask starts the spy.
    std::vector<uint32_t> positions;
    for (const ui::MessageSpy::Entry& entry : spy_.Entries())
      if (entry.window == object_.progressBar && entry.message == ui::PBM_SETPOS) positions.push_back(entry.wParam);
    return positions;
  }

  DownloadWindowObject object_;
  fs::path local_;
  int32_t answer_ = platform::kMessageBoxResultYes;
  int asked_ = 0;
  bool watchBar_ = false;
  ui::MessageSpy spy_;

 private:
  platform::MessageBoxHook previous_;
  size_t windows_ = 0;
  size_t threads_ = 0;
};

// ---- the window, its controls and "no" ----

class DownloadWindowNo : public DownloadWindow {
 protected:
  // The layout is measured here because the handles are valid only while the question is open;
  // after Run the windows are destroyed.
  void WhileAsked() override {
    const int32_t screenWidth = ui::SystemMetric(ui::SM_CXSCREEN);
    const int32_t screenHeight = ui::SystemMetric(ui::SM_CYSCREEN);
    char16_t name[64] = {};
    ui::WindowClassName(object_.window, name, 64);
    EXPECT_EQ(std::u16string(name), launcher::kDownloadWindowClass);
    EXPECT_TRUE(ui::IsWindowVisible(object_.window));
    EXPECT_EQ(ui::WindowTextOf(object_.window), u"table");
    ui::Rect frame{}, client{}, bar{};
    ui::WindowRect(object_.window, &frame);
    ui::ClientRect(object_.window, &client);
    EXPECT_EQ(frame.Width(), screenWidth);
    EXPECT_EQ(frame.Height(), screenHeight / 4);
    // The client area is what gets centred, while the frame is as wide as the screen. With a
    // screen of 800 and a client width of 794, left is 3, so the frame's right edge lies 3 beyond
    // the screen.
    EXPECT_EQ(frame.left, (screenWidth - client.Width()) / 2) << "centred by its client size";
    EXPECT_EQ(frame.top, (screenHeight - client.Height()) / 2);
    ui::WindowRect(object_.progressBar, &bar);
    ui::Point origin{0, 0};
    // WindowRect answers in screen coordinates; subtracting the client origin turns the bar's
    // corner into client coordinates. A client height of 100 puts the bar at (100 - 20) / 2 = 40.
    ui::ClientToScreen(object_.window, &origin);
    EXPECT_EQ(bar.left - origin.x, 5);
    EXPECT_EQ(bar.top - origin.y, (client.Height() - 20) / 2);
    EXPECT_EQ(bar.Width(), client.Width() - 10);
    EXPECT_EQ(bar.Height(), 20);
    EXPECT_TRUE(ui::WindowWord(object_.progressBar, ui::GWL_STYLE) & ui::PBS_SMOOTH);
    // A wParam of 1 asks for the low limit, 0 for the high one.
    EXPECT_EQ(ui::SendMessage(object_.progressBar, ui::PBM_GETRANGE, 1, 0), 0);
    EXPECT_EQ(ui::SendMessage(object_.progressBar, ui::PBM_GETRANGE, 0, 0), 100);
    const std::pair<ui::Hwnd, const char16_t*> buttons[] = {{object_.okButton, u"OK"},
                                                            {object_.cancelButton, u"Annuler"}};
    for (const auto& [button, text] : buttons) {
      EXPECT_EQ(ui::WindowTextOf(button), text);
      EXPECT_FALSE(ui::IsWindowVisible(button));
    }
    EXPECT_FALSE(object_.started);
  }
};

TEST_F(DownloadWindowNo, ClosesAtOnceAndFetchesNothing) {
  Publish("good.cab", true, false);
  object_.remoteFile = "/DLL/20.0/good.cab";
  answer_ = platform::kMessageBoxResultNo;
  // 0 says that the window ran and closed properly, not that a package came: a refusal, a failed
  // transfer and a cancel all return it. workerExitCode tells them apart from success.
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(object_.started);
  EXPECT_EQ(object_.done, 0u) << "the worker never ran";
  EXPECT_EQ(object_.workerExitCode, launcher::kDownloadWorkerFailed);
  ASSERT_TRUE(fs::exists(local_));
  EXPECT_EQ(fs::file_size(local_), 0u) << "nothing is written, so nothing is installed";
}

// ---- the bar ----

class DownloadWindowTimer : public DownloadWindow {
 protected:
  // Sends WM_TIMER directly, so the handler has finished before the position is read and no real
  // time passes. No worker runs yet, so done and total can be set by hand. 199 of 10000 is 1.99 %,
  // cut to 1; 3000000000 * 100 would not fit in 32 bits, yet must give 75.
  void WhileAsked() override {
    struct Row {
      const char* name;
      uint32_t done, total, position;
    } rows[] = {
        {"a total of 0 never moves the bar", 50, 0, 1},
        {"1% leaves it at 1", 1, 100, 1},
        {"just below 2% too", 199, 10000, 1},
        {"2% moves it", 2, 100, 2},
        {"the whole", 4000, 4000, 100},
        {"large counts do not overflow", 3000000000u, 4000000000u, 75},
    };
    for (const Row& row : rows) {
      // Without this reset a position left by the row before could pass for the result of the
      // next.
      ui::SendMessage(object_.progressBar, ui::PBM_SETPOS, 1, 0);  // where "OK" leaves it
      object_.done = row.done;
      object_.total = row.total;
      ui::SendMessage(object_.window, ui::WM_TIMER, launcher::kDownloadTimerId, 0);
      EXPECT_EQ(ui::SendMessage(object_.progressBar, ui::PBM_GETPOS, 0, 0), int32_t(row.position)) << row.name;
    }
  }
};

TEST_F(DownloadWindowTimer, MovesTheBarToThePercentDoneFrom2) {
  object_.remoteFile = "/DLL/20.0/none.cab";
  answer_ = platform::kMessageBoxResultNo;
  EXPECT_EQ(Run(), 0u);
}

// ---- "yes", a failed transfer, cancel ----

TEST_F(DownloadWindow, YesFetchesThePackageWithTheBarMoving) {
  const std::string package = Bytes(64 * 1024);
  Publish("big.cab", true, false, package);
  object_.remoteFile = "/slow/DLL/20.0/big.cab";
  watchBar_ = true;
  EXPECT_EQ(Run(), 0u);
  EXPECT_TRUE(object_.started);
  EXPECT_EQ(object_.workerExitCode, 0u);
  EXPECT_EQ(FileText(local_), package) << "the verified package is kept whole";
  EXPECT_EQ(object_.done, package.size());
  const std::vector<uint32_t> positions = BarPositions();
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.front(), 1u) << "\"OK\" sets the bar to 1";
  // Equal neighbours are allowed, since two ticks may find the same percentage.
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_GE(positions.back(), 93u) << "the last block is held back long enough for the bar to reach it";
  EXPECT_LE(positions.back(), 100u);
}

TEST_F(DownloadWindow, AFailedTransferClosesTheWindowWithoutAMessage) {
  object_.remoteFile = "/DLL/20.0/missing.cab";
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(asked_, 1) << "only the question is shown";
  EXPECT_EQ(object_.workerExitCode, launcher::kDownloadWorkerFailed);
  EXPECT_FALSE(fs::exists(local_)) << "a failed transfer leaves no file";
}

TEST_F(DownloadWindow, CancelStopsTheTransferAndLeavesNoPartialFile) {
  Publish("huge.cab", true, false, Bytes(2 * 1024 * 1024));  // some 5 s at the slow pace
  object_.remoteFile = "/slow/DLL/20.0/huge.cab";
  // Run blocks the test's thread, so the cancel comes from another one. It waits for the first
  // bytes, at most 10 s, and then posts in any case. It ends right after posting, which lets the
  // thread count in Run settle back to the baseline.
  std::thread user([this] {
    for (int i = 0; i < 2000 && object_.done == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ui::PostMessage(object_.window, ui::WM_COMMAND, launcher::kDownloadCancelId, 0);
  });
  const auto start = std::chrono::steady_clock::now();
  const uint32_t result = Run();
  const auto took = std::chrono::steady_clock::now() - start;
  // Joined before any check on object_, and needed on every path: destroying a joinable
  // std::thread ends the process.
  user.join();
  EXPECT_EQ(result, 0u);
  EXPECT_GT(object_.done, 0u);
  EXPECT_LT(object_.done, object_.total) << "stopped part way";
  EXPECT_LT(took, std::chrono::seconds(4)) << "the transfer did not run to its end";
  EXPECT_EQ(object_.workerExitCode, launcher::kDownloadWorkerFailed);
  EXPECT_FALSE(fs::exists(local_)) << "the partial file is deleted";
}

// ---- what cannot be made ----

TEST_F(DownloadWindow, AClassThatCannotBeRegisteredAnswersBit31WithTheError) {
  // Takes the class name first, with a plain window procedure, so that the window's own
  // registration must fail.
  ui::WindowClassSpec spec{};
  spec.procedure = ui::DefaultWindowProc;
  spec.className = launcher::kDownloadWindowClass;
  ASSERT_NE(ui::RegisterWindowClass(spec), 0);
  // Called directly, as Run would demand that the class is gone. The result carries the error code
  // below bit 31.
  EXPECT_EQ(launcher::RunDownloadWindow(object_), launcher::kDownloadWindowError | ui::kErrorClassAlreadyExists);
  EXPECT_EQ(asked_, 0) << "nothing is asked";
  EXPECT_EQ(object_.worker, platform::kNoObject);
  EXPECT_TRUE(object_.settings.password.empty()) << "a failed run wipes the password too";
  // Succeeds only if the class is still registered, and also clears it for the tests that follow.
  EXPECT_TRUE(ui::UnregisterWindowClass(launcher::kDownloadWindowClass, nullptr)) << "the other class is left alone";
}

// Threads made while it lives cannot get their stack, so they cannot start.
class NoNewThreads {
 public:
  // The default attributes are process-wide and apply to threads created without attributes of
  // their own; running threads keep their stacks. The old defaults are saved before the 3.75 GiB
  // stack size is set.
  NoNewThreads() {
    pthread_getattr_default_np(&previous_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, size_t(0xF0000000u));
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoNewThreads() {
    pthread_setattr_default_np(&previous_);
    pthread_attr_destroy(&previous_);
  }

 private:
  pthread_attr_t previous_;
};

TEST_F(DownloadWindow, AWorkerThatCannotBeMadeAnswersBit31AndLeavesTheQueueAsItWas) {
  object_.remoteFile = "/DLL/20.0/none.cab";
  uint32_t result = 0;
  {
    // The inner block restores the defaults before the checks, so the refusal covers nothing but
    // the run itself.
    NoNewThreads refused;
    result = launcher::RunDownloadWindow(object_);
  }
  EXPECT_EQ(result, launcher::kDownloadWindowError | platform::kErrorNotEnoughMemory);
  EXPECT_EQ(asked_, 0) << "nothing is asked";
  EXPECT_EQ(object_.worker, platform::kNoObject);
  EXPECT_FALSE(ui::IsWindow(object_.window)) << "the window is destroyed";
  EXPECT_TRUE(object_.settings.password.empty()) << "a failed run wipes the password too";
  ui::WindowClassSpec spec{};
  EXPECT_FALSE(ui::FindWindowClass(nullptr, launcher::kDownloadWindowClass, &spec)) << "the class is unregistered";
  // A quit message posted while the window was destroyed would stay in this thread's queue.
  // PM_REMOVE also takes it out, so a failure here does not disturb later tests.
  ui::Message quit{};
  EXPECT_FALSE(ui::PeekMessage(&quit, 0, ui::WM_QUIT, ui::WM_QUIT, ui::PM_REMOVE))
      << "the next message loop of the launcher is not ended by the abandoned window";
}

// ---- the launcher's download step ----

// A run without a user interface asks with a plain box and makes no window.
TEST_F(DownloadWindow, ARunWithoutUserInterfaceAsksWithoutTheWindow) {
  ASSERT_NO_FATAL_FAILURE(SetUpProgram({}));
  ASSERT_TRUE(bWriteProfileString(u"RUN", u"NO_USER_INTERFACE", u"1", kProgramProfile));
  // Starts at 1 so that a final 0 proves that the hook was called and was given no owner.
  uint32_t owner = 1;
  // Replaces the fixture's Ask for this call, since Ask expects the download window as owner.
  platform::MessageBoxHook previous = platform::InstallMessageBoxHook(
      {[](void* context, uint32_t owner, std::u16string_view, std::u16string_view, uint32_t) {
         *static_cast<uint32_t*>(context) = owner;
         return int32_t(platform::kMessageBoxResultNo);
       },
       &owner});
  EXPECT_EQ(launcher::LoadVirtualMachine(location_, u"kp200vm.dll", u"").outcome, launcher::kVmNotFound);
  platform::InstallMessageBoxHook(previous);
  EXPECT_EQ(owner, 0u) << "asked with a plain box";
  // rfind with position 0 matches only at the start of the name, so this counts the files
  // beginning with FWK.
  size_t packages = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
    packages += entry.path().filename().string().rfind("FWK", 0) == 0;
  EXPECT_EQ(packages, 0u) << "the empty package file is deleted";
  platform::SetDeviceRoot("");
}

}  // namespace
