/*
 * Keeps the engine's one error slot and its settings in two function-local statics that the rest
 * of the engine reaches through small free functions. A failing operation stores a code and a
 * detail through SetError. In immediate mode this goes straight on to HandleError, which either
 * throws EDorvoError or shows a message and ends the process. Outside immediate mode the error
 * stays in the slot until the caller reads it through ErrorCode or LastErrorText. Reading the text
 * uses up the detail and the reported code, but not the current code.
 */
#include "engine/dvcommon.h"

#include <cstdlib>
#include <map>

#include "platform/core/codepage.h"
#include "platform/core/diskfull.h"
#include "platform/core/files.h"
#include "platform/core/sysmsg.h"

namespace engine {

namespace {

// Two codes live side by side: SetErrorCode changes only code, while TakeErrorDetail zeroes only
// lastReported. After a text has been taken, ErrorCode() therefore still answers the failure.
struct ErrorSlot {
    std::uint16_t code = 0;
    std::uint16_t lastReported = 0;
    std::string detail;
    bool immediate = true;
    bool raise = false;
    // Set just before the process exits, and cleared only by ResetErrorSlot.
    bool halted = false;
};

ErrorSlot& slot()
{
    // Built on the first call, so code that runs during static initialisation can already report
    // an error.
    static ErrorSlot s;
    return s;
}

struct Settings {
    char decimal = ',';
    char thousands = '.';
    // Exclusive until SetFileSharingMode changes it, so a table opened before that call is not
    // shared.
    int fileMode = platform::fmode::kExclusiveReadWrite;
    bool flushOnWrite = false;
    bool indexFlush = false;
};

Settings& settings()
{
    static Settings s;
    return s;
}

const std::map<std::uint16_t, const char*>& errorTable()
{
    static const std::map<std::uint16_t, const char*> table = {
        {1, "Invalid DOS function code"},
        {2, "File not found"},
        {3, "Path not found"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {6, "Invalid file handle"},
        {8, "Not enough memory"},
        {9, "Memory block address invalid"},
        {10, "Environment invalid"},
        {11, "Format invalid"},
        {12, "Invalid file access code"},
        {13, "Data invalid"},
        {14, "Unknown unit"},
        {15, "Invalid drive number"},
        {16, "Cannot remove current directory"},
        {17, "Cannot rename across drives"},
        {18, "Too many open files"},
        {19, "Disk write-protected"},
        {20, "Unknown unit"},
        {21, "Drive not ready"},
        {22, "Unknown command"},
        {23, "CRC error in data"},
        {24, "Bad drive request structure length"},
        {25, "Disk seek error"},
        {26, "Unknown media type"},
        {27, "Disk sector not found"},
        {28, "Printer out of paper"},
        {29, "Device write fault"},
        {30, "Device read fault"},
        {31, "General failure"},
        {32, "File sharing violation"},
        {33, "File lock violation"},
        {34, "Disk change invalid"},
        {35, "File Control Block unavailable"},
        {36, "File sharing buffer overflow"},
        {50, "Unsupported network request"},
        {51, "Remote machine not listening"},
        {52, "Duplicate name on network"},
        {53, "Network name not found"},
        {54, "Network busy"},
        {55, "Device no longer exists on network"},
        {56, "Net-Bios command limit exceeded"},
        {57, "Error in network adapter hardware"},
        {58, "Incorrect response from network"},
        {59, "Unexpected network error"},
        {60, "Remote adapter incompatible"},
        {100, "Disk read error"},
        {101, "Disk write error (probable cause: Disk Full)."},
        {102, "File not assigned"},
        {103, "File not open"},
        {104, "File not open for input"},
        {105, "File not open for output"},
        {106, "Invalid numeric format"},
        {150, "Disk write-protected"},
        {151, "Unknown unit"},
        {152, "Drive not ready"},
        {153, "Unknown command"},
        {154, "CRC error in data"},
        {155, "Bad drive request structure length"},
        {156, "Disk seek error"},
        {157, "Unknown media type"},
        {158, "Disk sector not found"},
        {159, "Printer out of paper"},
        {160, "Device write fault"},
        {161, "Device read fault"},
        {162, "File sharing violation"},
        {200, "Division by zero error"},
        {201, "Range check error"},
        {202, "Stack overflow error"},
        {203, "Heap overflow error"},
        {204, "Invalid pointer operation"},
        {205, "Floating point overflow"},
        {206, "Floating point underflow"},
        {207, "Invalid floating point operation"},
        {208, "Overlay-manager not installed"},
        {209, "Overlay file read error"},
        {210, "Not a dBASE data file"},
        {211, "Invalid database field type encountered"},
        {212, "Request beyond range"},
        {213, "End of file found unexpectedly"},
        {214, "File already in use"},
        {215, "No database in use"},
        {216, "GP Fault"},
        {217, "Insufficient memory"},
        {218, "Invalid pointer specified"},
        {219, "Cannot duplicate file handle"},
        {220, "Invalid parameter"},
        {221, "Index file not open"},
        {222, "Corrupted index file"},
        {223, "Index version mismatch"},
        {224, "Cyclical relationship detected"},
        {225, "Exclusive Use() required"},
        {226, "BROWSE not active"},
        {227, "Insufficient disk space "},
        {228, "Unbalanced Push/Pop operation "},
        {229, "dBASE IV memo files not supported"},
        {230, "No dBASE memory variables loaded"},
        {231, "Screen library not open"},
        {239, "Missing colon in time"},
        {240, "Non-numeric character in time"},
        {241, "Invalid time specified"},
        {242, "Negative time specified"},
        {243, "TimeDiff result negative"},
        {254, "Dorvo internal error"},
        {266, "Invalid size"},
        {1003, "Invalid memo address"},
        {1004, "Disk full"},
        {1005, "Memo file write error"},
        {1007, "Memo file is already open"},
        {1012, "Insufficient disk space to pack memo file"},
        {1017, "Cannot lock memo file"},
        {1018, "Cannot unlock memo file"},
        {1019, "Invalid memo operation: database not open or no memo field in database"},
        {1100, "Not a valid operation on Linked List"},
        {1101, "Virtual File Manager Unit not Linked in"},
        {1102, "Virtual File Memory Management Error"},
        {1103, "Invalid Operation "},
        {1200, "Record not locked"},
        {1201, "File not locked"},
        {1202, "Semaphore file error. Possible solutions: log into network or load SHARE.EXE before running Windows"},
        {1300, "File format not supported"},
    };
    return table;
}

// Codes 1203 to 1299 are answered before the table is searched, so an entry added in that range
// would never be shown. 1202 and 1300 still come from the table, and a code with no entry gives
// "Undefined error".
const char* messageOf(std::uint16_t code)
{
    if (code >= 1203 && code <= 1299) return "Network Error";
    const auto& t = errorTable();
    auto it = t.find(code);
    return it == t.end() ? "Undefined error" : it->second;
}

}  // namespace

// --- Error slot ---------------------------------------------------------------------

void SetError(std::uint16_t code, const std::string& detail)
{
    // The slot is filled completely before HandleError is called, because that call may throw or
    // end the process and reads everything from here.
    ErrorSlot& s = slot();
    s.code = code;
    s.lastReported = code;
    s.detail = detail;
    // The operation this error ends is told to the cashier as a full disk, whatever the
    // steps after it report.
    if (code == platform::winerr::kWriteError || code == platform::winerr::kDiskFull || code == errcode::kDiskFull)
        platform::noteDiskFull();
    // With immediate errors on and a code other than 0, control normally does not come back from
    // here. With them off, SetError returns and the caller must stop by itself, as OpenDbf does
    // with its return after a failed open.
    if (s.immediate) HandleError();
}

void HandleError()
{
    ErrorSlot& s = slot();
    // std::exit runs the destructors of static objects, and an error reported from one of them
    // would arrive here again. This return prevents a second message and a second call of
    // std::exit.
    if (s.halted) return;
    // Copied again because a code stored by SetErrorCode alone, as the table code does for header
    // writes, has not reached lastReported yet.
    s.lastReported = s.code;
    if (s.lastReported == 0) return;
    const std::uint16_t code = s.lastReported;
    // Taking the detail zeroes lastReported, so the code is held in a local for the exit below.
    const std::string full = ErrorText(code) + "\r\n" + TakeErrorDetail();
    if (s.raise) throw EDorvoError(full);
    // Only the box is cut to 255 characters; the exception above carries the whole text.
    ShowSystemMessage(full.substr(0, 255), "Program halted.", platform::mb::kOk | platform::mb::kIconError);
    s.halted = true;
    // The error code becomes the exit status. Locals of the calling functions are not destroyed,
    // so work left to their destructors is not done.
    std::exit(code);
}

// Code 2 gives "Error # 2 (File not found)"; code 0 means no error and gives an empty text.
std::string ErrorText(std::uint16_t code)
{
    if (code == 0) return {};
    return "Error # " + std::to_string(code) + " (" + messageOf(code) + ")";
}

std::string LastErrorText()
{
    const ErrorSlot& s = slot();
    if (s.lastReported == 0) return {};
    // Built before TakeErrorDetail, which zeroes the same lastReported that s refers to. A second
    // call in a row therefore returns an empty text.
    std::string head = ErrorText(s.lastReported);
    return head + "\r\n" + TakeErrorDetail();
}

std::string TakeErrorDetail()
{
    ErrorSlot& s = slot();
    std::string d = std::move(s.detail);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    s.detail.clear();
    s.lastReported = 0;
    return d;
}

// Turning this back on does not handle an error kept meanwhile; that one waits for a call of
// HandleError or for the caller to read it.
bool SetImmediateErrors(bool on)
{
    bool prev = slot().immediate;
    slot().immediate = on;
    return prev;
}

// Matters only once HandleError runs: with immediate errors off, SetError throws nothing even in
// raise mode.
bool SetRaiseMode(bool on)
{
    bool prev = slot().raise;
    slot().raise = on;
    return prev;
}

// Throws whatever the two modes say and leaves the slot untouched, so ErrorCode() does not
// describe this error.
void RaiseEngineError(const std::string& text) { throw EDorvoError(text); }

std::uint16_t ErrorCode() { return slot().code; }
// Operations start with SetErrorCode(0), which leaves the last reported code and its detail
// readable.
void SetErrorCode(std::uint16_t c) { slot().code = c; }
std::uint16_t LastReportedCode() { return slot().lastReported; }
bool ImmediateErrors() { return slot().immediate; }
bool RaiseMode() { return slot().raise; }
bool Halted() { return slot().halted; }

// --- Memory, code pages, messages --------------------------------------------------

void* CheckedGetMem(std::uint16_t size)
{
    // The block comes zeroed. A request for 0 bytes is given 1, so that a null result can only
    // mean failure.
    void* p = std::calloc(size == 0 ? 1 : size, 1);
    if (!p) SetError(8, "Not enough memory [GetMem()]");
    return p;
}

// Takes the pointer by reference to null it, so a second free through the same variable is
// reported as error 9 instead of freeing twice. Other copies of the pointer are not changed.
void CheckedFreeMem(void*& block)
{
    if (!block) {
        SetError(9, "Attempt to free NIL pointer [FreeMem()]");
        return;
    }
    std::free(block);
    block = nullptr;
}

std::string StrAnsiToOem(const std::string& text) { return platform::ansiToOem(text); }
std::string StrOemToAnsi(const std::string& text) { return platform::oemToAnsi(text); }

int ShowSystemMessage(const std::string& text, const std::string& caption, int flags)
{
    return platform::showSystemMessage(text, caption, flags);
}

// --- Settings --------------------------------------------------------------------------

char DecimalSeparator() { return settings().decimal; }
char ThousandSeparator() { return settings().thousands; }
void SetNumberSeparators(char decimal, char thousands)
{
    settings().decimal = decimal;
    settings().thousands = thousands;
}

// OpenDbf copies this into the table's openMode, so a change affects later opens and not tables
// already open.
int FileSharingMode() { return settings().fileMode; }
void SetFileSharingMode(int mode) { settings().fileMode = mode; }

void SetFlushOnWrite() { settings().flushOnWrite = true; }
// Asked again at each record write, so a change takes effect from the next record, also on tables
// already open.
bool FlushOnWrite() { return settings().flushOnWrite; }
void SetFlushOnWriteState(bool on) { settings().flushOnWrite = on; }
void SetIndexFlush() { settings().indexFlush = true; }
bool IndexFlush() { return settings().indexFlush; }
void SetIndexFlushState(bool on) { settings().indexFlush = on; }

// Assigning a fresh ErrorSlot takes the defaults from the struct, so a field added there is reset
// too.
void ResetErrorSlot() { slot() = ErrorSlot{}; }

void IdleHook() {}

}  // namespace engine
