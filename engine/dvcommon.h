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
// Codes the table commands report (their texts are in the error table).
namespace errcode {
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kLockViolation = 33;
constexpr std::uint16_t kRequestBeyondRange = 212;
constexpr std::uint16_t kNoDatabaseInUse = 215;
constexpr std::uint16_t kInvalidParameter = 220;
constexpr std::uint16_t kInvalidSize = 266;
constexpr std::uint16_t kLinkedListOperation = 1100;
constexpr std::uint16_t kInvalidOperation = 1103;
constexpr std::uint16_t kRecordNotLocked = 1200;
}  // namespace errcode

void SetError(std::uint16_t code, const std::string& detail);
void HandleError();
std::string ErrorText(std::uint16_t code);
std::string LastErrorText();
std::string TakeErrorDetail();
bool SetImmediateErrors(bool on);  // returns the previous value
bool SetRaiseMode(bool on);        // returns the previous value
[[noreturn]] void RaiseEngineError(const std::string& text);

std::uint16_t ErrorCode();          // the current code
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
void SetIndexFlush();  // index writes are committed at once; nothing turns it off again
bool IndexFlush();

// Engine start-up, once per process before any table is used. Safe to call again (tests).
void EngineStartup();

// Called by the engine's wait loops; does nothing here.
void IdleHook();

}  // namespace engine
