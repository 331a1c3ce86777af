#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errors.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace norvane::test {
namespace {

struct SystemNumber {
  int number;
  ErrorCode code;
};

// The system's numbers that users know by name; any other is "I/O error <n>".
#ifdef _WIN32
const SystemNumber kNamed[] = {
    {ERROR_FILE_NOT_FOUND, ErrorCode::FileNotFound},
    {ERROR_PATH_NOT_FOUND, ErrorCode::FileNotFound},
    {ERROR_INVALID_NAME, ErrorCode::InvalidFilename},
    {ERROR_FILENAME_EXCED_RANGE, ErrorCode::InvalidFilename},
    {ERROR_TOO_MANY_OPEN_FILES, ErrorCode::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, ErrorCode::FileAccessDenied},
    {ERROR_WRITE_PROTECT, ErrorCode::FileAccessDenied},
    {ERROR_DISK_FULL, ErrorCode::DiskFull},
    {ERROR_HANDLE_DISK_FULL, ErrorCode::DiskFull},
    {ERROR_CRC, ErrorCode::IoError},
};
#else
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
    {EDQUOT, ErrorCode::DiskFull},
    {EFBIG, ErrorCode::DiskFull},
    {EIO, ErrorCode::IoError},
    {EEXIST, ErrorCode::IoError},
};
#endif

TEST(SystemErrors, MapOntoTheCodesUsersKnowAndKeepTheirNumber) {
  for (const SystemNumber& entry : kNamed) {
    const InOutError error = InOutError::FromSystemError(entry.number);
    EXPECT_EQ(error.Code(), entry.code) << entry.number;
    EXPECT_EQ(error.SystemErrorNumber(), entry.number);
    EXPECT_EQ(error.Message(), ErrorText(entry.code, {std::to_string(entry.number)}));
    // The system's own words, on one line, for a program that has room for them.
    const std::string reason = error.SystemReason();
    EXPECT_FALSE(reason.empty()) << entry.number;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  }
}

}  // namespace
}  // namespace norvane::test
