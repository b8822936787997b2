#pragma once
// Engine foundations: the process-wide error slot and how an error is reported, the
// error texts, checked memory, code-page conversion, the plain message box and the
// engine's start-up switches. Everything runs on the main thread.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/exceptions.h"

namespace engine {

// The engine's exception; its message is the full error text.
class EDorvoError : public platform::Exception {
public:
    explicit EDorvoError(const std::string& message) : platform::Exception(message) {}
};

// --- Error slot ---------------------------------------------------------------------
// Codes the engine reports, named after their texts in the error table.
namespace errcode {
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kDeviceWriteFault = 29;
constexpr std::uint16_t kDeviceReadFault = 30;
constexpr std::uint16_t kLockViolation = 33;
constexpr std::uint16_t kDiskReadError = 100;
constexpr std::uint16_t kRangeCheck = 201;
constexpr std::uint16_t kNotDbase = 210;
constexpr std::uint16_t kInvalidFieldType = 211;
constexpr std::uint16_t kRequestBeyondRange = 212;
constexpr std::uint16_t kUnexpectedEnd = 213;
constexpr std::uint16_t kFileAlreadyInUse = 214;
constexpr std::uint16_t kNoDatabaseInUse = 215;
constexpr std::uint16_t kInvalidParameter = 220;
constexpr std::uint16_t kCorruptedIndex = 222;
constexpr std::uint16_t kInternalError = 254;
constexpr std::uint16_t kInvalidSize = 266;
constexpr std::uint16_t kInvalidMemoAddress = 1003;
constexpr std::uint16_t kDiskFull = 1004;
constexpr std::uint16_t kMemoWriteError = 1005;
constexpr std::uint16_t kMemoAlreadyOpen = 1007;
constexpr std::uint16_t kNoSpaceToPackMemo = 1012;
constexpr std::uint16_t kCannotLockMemo = 1017;
constexpr std::uint16_t kCannotUnlockMemo = 1018;
constexpr std::uint16_t kInvalidMemoOperation = 1019;
constexpr std::uint16_t kLinkedListOperation = 1100;
constexpr std::uint16_t kInvalidOperation = 1103;
constexpr std::uint16_t kRecordNotLocked = 1200;
constexpr std::uint16_t kSemaphoreFileError = 1202;
}  // namespace errcode

void SetError(std::uint16_t code, const std::string& detail);
void HandleError();
std::string ErrorText(std::uint16_t code);
std::string LastErrorText();
std::string TakeErrorDetail();
bool SetImmediateErrors(bool on);  // returns the previous value
bool SetRaiseMode(bool on);        // returns the previous value
[[noreturn]] void RaiseEngineError(const std::string& text);

// Keeps errors in the slot instead of handling them for the steps of a scope (a command
// that must put things in order first), and puts the setting back however the scope ends.
class ErrorsKept {
public:
    ErrorsKept() : previous_(SetImmediateErrors(false)) {}
    ~ErrorsKept() { SetImmediateErrors(previous_); }
    ErrorsKept(const ErrorsKept&) = delete;
    ErrorsKept& operator=(const ErrorsKept&) = delete;

private:
    bool previous_;
};

std::uint16_t ErrorCode();           // the current code
void SetErrorCode(std::uint16_t c);  // stores a code without detail and without handling
std::uint16_t LastReportedCode();
bool ImmediateErrors();
bool RaiseMode();
bool Halted();

// --- Memory, code pages, messages --------------------------------------------------
void* CheckedGetMem(std::uint16_t size);
void CheckedFreeMem(void*& block);
std::string StrAnsiToOem(const std::string& text);
std::string StrOemToAnsi(const std::string& text);
int ShowSystemMessage(const std::string& text, const std::string& caption, int flags);

// --- Number settings -----------------------------------------------------------------
char DecimalSeparator();
char ThousandSeparator();
void SetNumberSeparators(char decimal, char thousands);

// --- File-sharing mode used by the next open (Windows file mode) ---------------------
int FileSharingMode();
void SetFileSharingMode(int mode);

// --- Start-up switches set once by the program entry ---------------------------------
void SetFlushOnWrite();  // every record write commits the file; appends write header and EOF at once
bool FlushOnWrite();
void SetFlushOnWriteState(bool on);  // bulk commands turn it off for their duration and restore it
void SetIndexFlush();                // index writes are committed at once; the program never turns it off again
bool IndexFlush();
void SetIndexFlushState(bool on);  // benchmarks and tests measure both ways and restore it

// Puts the error slot back as a process starts it: no code, errors handled at once, no
// raising, not halted (engine start-up, engine/startup.h).
void ResetErrorSlot();

// Called by the engine's wait loops; does nothing here.
void IdleHook();

}  // namespace engine
