#pragma once
// Failures of the file layer are reported with the Windows error codes the engine's
// error table and its callers know (2 file not found, 5 access denied, 32 sharing
// violation, 33 lock violation, ...).
#include <cstdint>

namespace platform {

using WinError = std::uint32_t;

namespace winerr {
constexpr WinError kSuccess = 0;
constexpr WinError kFileNotFound = 2;
constexpr WinError kPathNotFound = 3;
constexpr WinError kTooManyOpenFiles = 4;
constexpr WinError kAccessDenied = 5;
constexpr WinError kInvalidHandle = 6;
constexpr WinError kNotEnoughMemory = 8;
constexpr WinError kNotSameDevice = 17;
constexpr WinError kWriteProtect = 19;
constexpr WinError kGeneralFailure = 31;
constexpr WinError kSharingViolation = 32;
constexpr WinError kLockViolation = 33;
constexpr WinError kFileExists = 80;
constexpr WinError kInvalidParameter = 87;
constexpr WinError kDiskFull = 112;
constexpr WinError kDirNotEmpty = 145;
constexpr WinError kNotLocked = 158;
// Runtime input-output codes used for short transfers.
constexpr WinError kReadError = 100;
constexpr WinError kWriteError = 101;
}  // namespace winerr

// Maps an errno value to the Windows code. `path`, when given, lets ENOENT tell a
// missing file (2) from a missing folder (3).
WinError winErrorFromErrno(int err, const char* path = nullptr);

}  // namespace platform
