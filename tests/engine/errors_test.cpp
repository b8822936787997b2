/*
 * Pins down how the engine words, stores and delivers an error. With immediate handling off,
 * SetError only fills a single slot, where the code and its detail wait to be read. With it on,
 * the same call throws EDorvoError in raise mode, and otherwise shows the text and ends the
 * program. The slot and both switches are state behind free functions, so the fixture starts the
 * engine anew before a test sets the switches it needs.
 */
#include <gtest/gtest.h>

#include "engine/dvcommon.h"
#include "engine/startup.h"
#include "platform/core/sysmsg.h"

using namespace engine;

namespace {
class errors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: startup turns immediate handling on, so switching it off first would
        // be undone and the first SetError would halt the test program.
        EngineStartup();
        SetImmediateErrors(false);
    }
};
}  // namespace

TEST_F(errors, TextTable)
{
    // Different codes may share a text, as 4 and 18 do, and a code without a text of its own still
    // gives a full line with "Undefined error".
    struct {
        std::uint16_t code;
        const char* text;
    } cases[] = {
        {0, ""},
        {2, "Error # 2 (File not found)"},
        {4, "Error # 4 (Too many open files)"},
        {18, "Error # 18 (Too many open files)"},
        {7, "Error # 7 (Undefined error)"},
        {37, "Error # 37 (Undefined error)"},
        {101, "Error # 101 (Disk write error (probable cause: Disk Full).)"},
        {162, "Error # 162 (File sharing violation)"},
        {212, "Error # 212 (Request beyond range)"},
        {227, "Error # 227 (Insufficient disk space )"},
        {232, "Error # 232 (Undefined error)"},
        {254, "Error # 254 (Dorvo internal error)"},
        {266, "Error # 266 (Invalid size)"},
        {1006, "Error # 1006 (Undefined error)"},
        {1103, "Error # 1103 (Invalid Operation )"},
        {1202,
         "Error # 1202 (Semaphore file error. Possible solutions: log into network or load SHARE.EXE "
         "before running Windows)"},
        {1300, "Error # 1300 (File format not supported)"},
        {1301, "Error # 1301 (Undefined error)"},
        {65535, "Error # 65535 (Undefined error)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
    // The range stops short of 1202 and 1300 on purpose, since both have texts of their own in the
    // table above.
    for (int c = 1203; c <= 1299; ++c)
        EXPECT_EQ(ErrorText(static_cast<std::uint16_t>(c)), "Error # " + std::to_string(c) + " (Network Error)");
}

TEST_F(errors, SlotWaitsWhenImmediateHandlingIsOff)
{
    SetError(2, "first");
    SetError(3, "Opening datos_a.dbf [OpenDbf]");  // replaces both
    EXPECT_EQ(ErrorCode(), 3);
    EXPECT_EQ(LastErrorText(), "Error # 3 (Path not found)\r\nOpening datos_a.dbf [OpenDbf]");
    // Reading the text empties it, so a second read finds nothing, while the code is left for
    // later checks.
    EXPECT_EQ(LastErrorText(), "");
    EXPECT_EQ(ErrorCode(), 3);  // the current code stays
}

TEST_F(errors, RaiseModeRaisesEDorvoError)
{
    SetImmediateErrors(true);
    SetRaiseMode(true);
    try {
        SetError(212, "Goto beyond end [GoRec]");
        FAIL() << "no exception";
    } catch (const EDorvoError& e) {
        EXPECT_STREQ(e.what(), "Error # 212 (Request beyond range)\r\nGoto beyond end [GoRec]");
    }
    EXPECT_EQ(ErrorCode(), 212);
    // The exception carries the whole text, so nothing counts as reported and no detail is left to
    // take, though the code remains.
    EXPECT_EQ(LastReportedCode(), 0);
    EXPECT_EQ(TakeErrorDetail(), "");
    EXPECT_THROW(RaiseEngineError("Index error"), EDorvoError);
    SetRaiseMode(false);
}

TEST_F(errors, SwitchesReturnPreviousValue)
{
    EXPECT_FALSE(SetImmediateErrors(true));
    EXPECT_TRUE(SetImmediateErrors(false));
    EXPECT_FALSE(SetRaiseMode(true));
    EXPECT_TRUE(SetRaiseMode(false));
}

TEST_F(errors, ImmediateHandlingWithoutRaiseHaltsTheProgram)
{
    // The halt ends the process, so it runs in a child. The handler prints to stderr because that
    // is the stream EXPECT_EXIT matches, and the exit status is the error code itself, 32.
    EXPECT_EXIT(
        {
            std::string shown;
            platform::setSystemMessageHandler([&](const std::string& text, const std::string& caption, int) {
                std::fprintf(stderr, "[%s|%s]", caption.c_str(), text.c_str());
                return 1;
            });
            SetImmediateErrors(true);
            SetError(32, "Opening datos_a.dbf");
        },
        ::testing::ExitedWithCode(32),
        "\\[Program halted\\.\\|Error # 32 \\(File sharing violation\\)\r\nOpening datos_a\\.dbf\\]");
}

TEST_F(errors, CheckedMemory)
{
    void* p = CheckedGetMem(65535);
    ASSERT_NE(p, nullptr);
    // Offset 65534 is the last byte of the block, so the write shows that the full size is usable.
    static_cast<char*>(p)[65534] = 1;
    CheckedFreeMem(p);
    EXPECT_EQ(p, nullptr);
    // The first free set p to null through its reference parameter, so this one meets a null
    // pointer and reports error 9 instead of releasing anything.
    CheckedFreeMem(p);
    EXPECT_EQ(ErrorCode(), 9);
    EXPECT_EQ(LastErrorText(), "Error # 9 (Memory block address invalid)\r\nAttempt to free NIL pointer [FreeMem()]");
}

TEST_F(errors, StartupState)
{
    // SetUp has turned immediate handling off by now, so a second startup must bring the default
    // back.
    EngineStartup();
    EXPECT_TRUE(ImmediateErrors());
    EXPECT_FALSE(RaiseMode());
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(ThousandSeparator(), '.');
    EXPECT_EQ(FileSharingMode(), 18);
    // The literals are split because a hex escape takes every hex digit that follows: "\xF1and"
    // would read the "a" as part of the escape.
    EXPECT_EQ(StrOemToAnsi(StrAnsiToOem("\xF1"
                                        "and\xFA")),
              "\xF1"
              "and\xFA");
}
