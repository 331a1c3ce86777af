#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/file.h"

namespace norvane::test {
namespace {

struct SystemNumber {
  int number;
  ErrorCode code;
};

// The errno values that users know by name; any other is "I/O error <n>". They are errno
// values on Windows too: its file calls turn GetLastError into the one POSIX would give.
const SystemNumber kNamed[] = {
    {ENOENT, ErrorCode::FileNotFound},
    {ENAMETOOLONG, ErrorCode::InvalidFilename},
    {ENOTDIR, ErrorCode::InvalidFilename},
    {ELOOP, ErrorCode::InvalidFilename},
    {EMFILE, ErrorCode::TooManyOpenFiles},
    {ENFILE, ErrorCode::TooManyOpenFiles},
    {EACCES, ErrorCode::FileAccessDenied},
    {EPERM, ErrorCode::FileAccessDenied},
    {EROFS, ErrorCode::FileAccessDenied},
    {ENOSPC, ErrorCode::DiskFull},
#ifdef EDQUOT
    {EDQUOT, ErrorCode::DiskFull},
#endif
    {EFBIG, ErrorCode::DiskFull},
    {EIO, ErrorCode::IoError},
    {EEXIST, ErrorCode::IoError},
    // Set by the file calls themselves, with no system error of their own on Windows.
    {EISDIR, ErrorCode::IoError},
    {platform::kEntryChanged, ErrorCode::IoError},
};

TEST(SystemErrors, MapOntoTheCodesUsersKnowAndKeepTheirNumber) {
  for (const SystemNumber& entry : kNamed) {
    const InOutError error = InOutError::FromSystemError(entry.number);
    EXPECT_EQ(error.Code(), entry.code) << entry.number;
    EXPECT_EQ(error.SystemErrorNumber(), entry.number);
    EXPECT_EQ(error.Message(), ErrorText(entry.code, {std::to_string(entry.number)}));
    // The system's own words, as one clause that a message puts after a colon: no line
    // break, no full stop.
    const std::string reason = error.SystemReason();
    ASSERT_FALSE(reason.empty()) << entry.number;
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
    EXPECT_NE(reason.back(), '.') << reason;
    EXPECT_NE(reason, "I/O error " + std::to_string(entry.number)) << "no words for it";
  }
}

}  // namespace
}  // namespace norvane::test
