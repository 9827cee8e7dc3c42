/*
 * Checks named shared memory from both sides: through the layer's own calls, and through POSIX
 * segments that the test makes or opens directly under the same host name. HostName repeats the
 * layer's naming rule, and PlantedSegment uses it to put a segment in place before the layer looks
 * for one. The last error matters after success as well, since it tells a new segment from an
 * existing one.
 */
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/HostText.h"
#include "platform/LastError.h"
#include "platform/Synchronization.h"

namespace platform {
namespace {

// The host name under which the layer keeps a segment, so a test can plant
// one the way another program would.
std::string HostName(std::u16string_view name) {
  // Hex digits keep characters such as a slash out of the host name, where only the leading one is
  // portable. For user id 1000, "a" becomes /kp-1000-61.
  std::string host = "/kp-" + std::to_string(geteuid()) + "-";
  static const char kDigits[] = "0123456789abcdef";
  // unsigned keeps bytes above 127, as in é, from giving a negative index.
  for (unsigned char byte : ToHostText(name)) {
    host += kDigits[byte >> 4];
    host += kDigits[byte & 15];
  }
  return host;
}

// A segment made outside the layer, removed at the end of the test.
class PlantedSegment {
 public:
  PlantedSegment(std::u16string_view name, mode_t mode, const char* content) : host_(HostName(name)) {
    // Clears what an aborted run may have left, since O_EXCL fails on an existing name.
    shm_unlink(host_.c_str());
    int fd = shm_open(host_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    EXPECT_GE(fd, 0);
    // The umask can take bits away from the mode given to shm_open, so the exact one is set here.
    EXPECT_EQ(fchmod(fd, mode), 0);
    EXPECT_EQ(write(fd, content, std::strlen(content)), static_cast<ssize_t>(std::strlen(content)));
    fd_ = fd;
  }
  ~PlantedSegment() {
    close(fd_);
    shm_unlink(host_.c_str());
  }
  int Fd() const { return fd_; }
  bool StillNamed() const {
    int fd = shm_open(host_.c_str(), O_RDONLY, 0);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }

 private:
  std::string host_;
  int fd_ = -1;
};

TEST(SharedMemoryTest, HandlesOfOneNameShareTheBytes) {
  const std::u16string name = u"kp-test\\memory/é.1";
  ObjectHandle created = CreateSharedMemory(name, 64);
  ASSERT_NE(created, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  EXPECT_EQ(SharedMemorySize(created), 64u);
  auto* view = static_cast<char*>(MapSharedMemory(created, true));
  ASSERT_NE(view, nullptr);
  // New memory starts zeroed, checked at its last byte.
  EXPECT_EQ(view[63], 0);
  std::strcpy(view, "first instance");

  // An existing name still gives a usable handle; the error is what marks it, and the smaller size
  // asked for is no failure.
  ObjectHandle again = CreateSharedMemory(name, 4);
  ASSERT_NE(again, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  ObjectHandle opened = OpenSharedMemory(name);
  ASSERT_NE(opened, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  auto* other = static_cast<const char*>(MapSharedMemory(opened, false));
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other, "first instance");

  // Views outlive the handles; the name goes with the last handle.
  CloseObject(created);
  CloseObject(again);
  CloseObject(opened);
  EXPECT_STREQ(other, "first instance");
  EXPECT_TRUE(UnmapSharedMemory(view));
  EXPECT_TRUE(UnmapSharedMemory(const_cast<char*>(other)));
  EXPECT_FALSE(UnmapSharedMemory(view));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(OpenSharedMemory(name), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST(SharedMemoryTest, UsesATrustedSegmentOfAnotherProgram) {
  PlantedSegment planted(u"kp-test-planted", 0600, "from elsewhere");
  ObjectHandle memory = CreateSharedMemory(u"kp-test-planted", 32);
  ASSERT_NE(memory, kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_EQ(SharedMemorySize(memory), 32u);  // grown from 14 bytes, content kept
  auto* view = static_cast<const char*>(MapSharedMemory(memory, false));
  ASSERT_NE(view, nullptr);
  // The planted text has no terminator; the zero bytes gained by growing to 32 supply it.
  EXPECT_STREQ(view, "from elsewhere");
  UnmapSharedMemory(const_cast<char*>(view));
  CloseObject(memory);
  EXPECT_TRUE(planted.StillNamed());  // not ours to remove
}

TEST(SharedMemoryTest, RefusesSegmentsOthersCanWrite) {
  // Write access for both group and others, for the group alone, and for others alone: either is
  // enough for a refusal.
  for (mode_t mode : {0666, 0620, 0602}) {
    SCOPED_TRACE(mode);
    PlantedSegment planted(u"kp-test-open-to-all", mode, "forged");
    EXPECT_EQ(CreateSharedMemory(u"kp-test-open-to-all", 16), kNoObject);
    EXPECT_EQ(GetLastError(), kErrorAccessDenied);
    EXPECT_EQ(OpenSharedMemory(u"kp-test-open-to-all"), kNoObject);
    EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  }
}

TEST(SharedMemoryTest, RefusesSegmentsOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "changing a segment's owner needs root";
  PlantedSegment planted(u"kp-test-foreign", 0600, "forged");
  // A group of -1 leaves the group unchanged, so just the owner differs.
  ASSERT_EQ(fchown(planted.Fd(), 12345, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(CreateSharedMemory(u"kp-test-foreign", 16), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
  EXPECT_EQ(OpenSharedMemory(u"kp-test-foreign"), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
}

TEST(SharedMemoryTest, CreatesPrivateSegments) {
  ObjectHandle memory = CreateSharedMemory(u"kp-test-private", 8);
  ASSERT_NE(memory, kNoObject);
  int fd = shm_open(HostName(u"kp-test-private").c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat status {};
  ASSERT_EQ(fstat(fd, &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_uid, geteuid());
  close(fd);
  CloseObject(memory);
}

TEST(SharedMemoryTest, RejectsBadArguments) {
  EXPECT_EQ(CreateSharedMemory(u"", 4), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(CreateSharedMemory(u"kp-test-empty", 0), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  // 200 characters become 400 hex digits, more than the 255 bytes a host name may have.
  EXPECT_EQ(CreateSharedMemory(std::u16string(200, u'x'), 4), kNoObject);
  EXPECT_EQ(GetLastError(), kErrorInvalidName);
  ObjectHandle event = CreateEvent(true, false);
  // An event is a live object of another kind, so the handle is refused for mapping; below, a
  // memory handle is refused for waiting.
  EXPECT_EQ(MapSharedMemory(event, true), nullptr);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  ObjectHandle memory = CreateSharedMemory(u"kp-test-unwaitable", 4);
  EXPECT_EQ(WaitForObject(memory, 0), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  CloseObject(memory);
  CloseObject(event);
}

}  // namespace
}  // namespace platform
