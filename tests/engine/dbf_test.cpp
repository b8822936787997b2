// Table files: opening every accepted version, refusing damaged headers, reading and
// writing records, and the header upkeep that keeps the count and end mark on disk.
#include <gtest/gtest.h>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/startup.h"
#include "engine/timedate.h"
#include "tests/engine/dbfimage.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testdbf::DbfImage;
using testdbf::FieldSpec;
using testsupport::ScratchDir;

namespace {

// Tests build a table image in memory, write it to a scratch directory, open it through TDbfTable
// and compare the bytes on disk with what the calls should have left there. The engine switches
// for errors, flushing and recounting outlive a table, so they are set before each test and put
// back after it.
class dbf : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngineStartup();
        // With this off, a failing call returns normally and leaves its report in ErrorCode and
        // LastErrorText, where most tests look for it.
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
        SetRecountOnOpen(false);
    }
    void TearDown() override
    {
        SetFlushOnWriteState(false);
        SetRecountOnOpen(false);
        // Put back here and not in the test that turns it on, so a failed assertion there cannot
        // leave later tests throwing.
        SetRaiseMode(false);
        SetImmediateErrors(false);
    }

    // Writes the image as `name` and opens it.
    void openImage(TDbfTable& t, const DbfImage& image, const std::string& name = "t.dbf")
    {
        dir.write(name, image.bytes());
        t.fileName = dir.file(name);
        OpenDbf(t);
    }

    // The buffer holds the whole record, with the delete flag in position 0 and the first field at
    // 1.
    static std::string recordText(const TDbfTable& t) { return std::string(t.record.begin(), t.record.end()); }

    static std::uint32_t le32(const std::string& s, std::size_t at)
    {
        std::uint32_t v = 0;
        // Starts at the highest byte and shifts down to the lowest, so 03 00 00 00 gives 3. The
        // cast keeps bytes of 80h and above from being sign-extended into the upper bits.
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(s[at + b]);
        return v;
    }

    ScratchDir dir;
};

// The widths add up to 6 + 8 + 8 + 1 + 6 = 29, and with the delete flag a record is 30 bytes.
// "codigo" is in lower case on purpose, to show that names are stored in upper case.
const std::vector<FieldSpec> kFields = {
    {"codigo", 'C', 6, 0}, {"PRECIO", 'N', 8, 2}, {"FECHA", 'D', 8, 0}, {"ACTIVO", 'L', 1, 0}, {"PESO", 'F', 6, 3}};
// The second record is flagged deleted and has a blank date, so both flag values pass through the
// read and write tests.
const std::vector<std::string> kRecords = {" ABC001   12.5020241231T 1.250", "*XYZ      -3.00        F-0.500"};

}  // namespace

TEST_F(dbf, EveryAcceptedVersionOpens)
{
    for (std::uint8_t version : {0x02, 0x03, 0x04, 0x83, 0x8B, 0x8C, 0xF5}) {
        SCOPED_TRACE(static_cast<int>(version));
        DbfImage img;
        img.version = version;
        img.fields = kFields;
        img.records = kRecords;
        // Among the accepted versions the high bit is set exactly in those with a memo file: 83h,
        // 8Bh, 8Ch and F5h.
        const bool memo = (version & 0x80) != 0;
        if (memo) {
            img.fields.push_back({"NOTAS", 'M', 10, 0});
            // Each record has to grow by the ten characters of the memo field, or the data would
            // no longer match the record length.
            img.records[0] += "         7";
            img.records[1] += "          ";
        }
        TDbfTable t;
        openImage(t, img);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(t.state, DbfState::Open);
        EXPECT_EQ(t.version(), version);
        EXPECT_EQ(t.memo, memo);
        EXPECT_EQ(t.recordCount, 2);
        EXPECT_EQ(t.currentRecord, 1);
        EXPECT_FALSE(t.bof || t.eof);
        // dBase II has a fixed 521-byte header: 8 bytes, 32 slots of 16 and a terminator. Level 7
        // has 68 bytes before its 48-byte descriptors, and the others have 32 before descriptors
        // of 32. With the five plain fields version 03h gives 32 + 160 + 1 = 193.
        const std::uint16_t expectedHeader = version == 0x02                        ? 521
                                             : (version == 0x04 || version == 0x8C) ? 68 + 48 * img.fields.size() + 1
                                                                                    : 32 + 32 * img.fields.size() + 1;
        EXPECT_EQ(t.headerLength, expectedHeader);
        ASSERT_EQ(t.fieldCount, img.fields.size());
        // Starts at 1 because byte 0 is the delete flag; after the last field the running sum is
        // also the record length.
        std::uint16_t offset = 1;
        for (std::size_t i = 0; i < img.fields.size(); ++i) {
            const TDbfField& f = t.fields[i];
            std::string upper = img.fields[i].name;
            for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(f.name, upper);
            EXPECT_EQ(f.type, img.fields[i].type);
            EXPECT_EQ(f.length, img.fields[i].length);
            EXPECT_EQ(f.decimals, img.fields[i].decimals);
            EXPECT_EQ(f.offset, offset);
            offset += f.length;
        }
        EXPECT_EQ(t.recordLength, offset);
        GetDbfRecord(t, 2);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(recordText(t), img.records[1]);
        EXPECT_EQ(t.currentRecord, 2);
        CloseDbf(t);
        EXPECT_EQ(t.state, DbfState::Closed);
        EXPECT_EQ(dir.read("t.dbf"), img.bytes()) << "an unchanged table is not rewritten";
    }
}

TEST_F(dbf, MemoTypesAndLongLevel7Names)
{
    DbfImage img;
    img.version = 0x8C;
    // Level 7 allows long names, which are cut to ten characters here. Types b, G and p are all
    // folded to M, in either case of letter. The record is 1 + 4 + 3 * 10 = 35 bytes.
    img.fields = {{"DESCRIPCION_LARGA_DEL_ARTICULO", 'C', 4, 0}, {"B1", 'b', 10, 0}, {"G1", 'G', 10, 0}, {"P1", 'p', 10, 0}};
    img.records = {std::string(35, ' ')};
    TDbfTable t;
    openImage(t, img);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(t.fields[0].name, "DESCRIPCIO");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(t.fields[static_cast<std::size_t>(i)].type, 'M');
    CloseDbf(t);
}

TEST_F(dbf, DamagedHeadersAreRefused)
{
    const std::string path = dir.file("t.dbf");
    // Starts from a good image and applies one change, so each refusal can be traced to a single
    // fault.
    auto image = [](auto change) {
        DbfImage img;
        img.fields = kFields;
        img.records = kRecords;
        change(img);
        return img.bytes();
    };
    // The full image is 32 + 64 + 1 = 97 bytes. Cut to 50 in the table below, it ends inside the
    // first descriptor.
    std::string twoFields = image([](DbfImage& i) { i.fields.resize(2), i.records = {}; });
    // Thirty-two fields fill every slot of the fixed header, leaving no free slot to mark the end
    // of the list.
    std::string dbase2Full = image([](DbfImage& i) {
        i.version = 0x02;
        i.fields.assign(32, {"F", 'C', 1, 0});
        i.records = {};
    });
    // `detail` is what follows the standard text for the code. Some reports carry the full path
    // and others only the short name, and the spelling of the tags varies too, so each text is
    // given in full. A header length of 33 is the prolog and a terminator with no room for a
    // field; a record length of 10 is below the 30 bytes the fields need.
    struct Case {
        const char* what;
        std::string bytes;
        std::uint16_t code;
        std::string detail;
    } cases[] = {
        {"short prolog", std::string("\x03\x7C\x0C\x1F\x00\x00", 6), 210,
         path + " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]"},
        {"wrong version byte", image([](DbfImage& i) { i.version = 0x30; }), 210,
         path + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]"},
        {"dBase IV SQL table", image([](DbfImage& i) { i.version = 0x43; }), 210,
         path + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]"},
        {"header length 33: no slot", image([](DbfImage& i) { i.headerLength = 33; }), 210,
         "t.dbf is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]"},
        {"header length below the prolog", image([](DbfImage& i) { i.headerLength = 20; }), 210,
         "t.dbf is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]"},
        {"unknown field type", image([](DbfImage& i) { i.fields[1].type = 'X'; }), 211,
         "Error reading " + path + " [Use/OpenDbf]"},
        {"lower-case c", image([](DbfImage& i) { i.fields[0].type = 'c'; }), 211,
         "Error reading " + path + " [Use/OpenDbf]"},
        {"no fields", image([](DbfImage& i) { i.fields = {}, i.records = {}, i.headerLength = 64; }), 222,
         "Error reading " + path + " [Use/OpenDbf]"},
        {"truncated descriptors", twoFields.substr(0, 50), 100, "Error reading " + path + " [Use/OpenDbf]"},
        {"level 7 without its language block", image([](DbfImage& i) { i.version = 0x04; }).substr(0, 60), 100,
         "Error reading " + path + " [Use/OpenDbf]"},
        {"record length below the fields", image([](DbfImage& i) { i.recordLength = 10; }), 210,
         path + " is not a dBASE database. (Record length is out of range) [USE/OpenDBF]"},
        {"record length 0", image([](DbfImage& i) { i.recordLength = 0, i.records = {}; }), 210,
         path + " is not a dBASE database. (Record length is out of range) [USE/OpenDBF]"},
        {"dBase II shorter than its header", image([](DbfImage& i) { i.version = 0x02; }).substr(0, 300), 210,
         path + " is not a dBASE database.(Header is less than 521 bytes) [Use/OpenDBF]"},
        {"dBase II without terminator", dbase2Full, 210,
         "t.dbf is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("t.dbf", c.bytes);
        TDbfTable t;
        t.fileName = path;
        OpenDbf(t);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(LastErrorText(), ErrorText(c.code) + "\r\n" + c.detail);
        // A refusal must undo everything the open had begun: state, file handle, field list and
        // record buffer. The last check covers the file itself.
        EXPECT_EQ(t.state, DbfState::Closed);
        EXPECT_FALSE(t.file.isOpen());
        EXPECT_TRUE(t.fields.empty() && t.record.empty());
        EXPECT_EQ(dir.read("t.dbf"), c.bytes) << "a refused file is left as it was";
        // The record can be used again for a good table.
        dir.write("good.dbf", image([](DbfImage&) {}));
        // The same TDbfTable is used, not a new one, so anything left over from the failed open
        // would show. A good open also sets the error code back to 0.
        t.fileName = dir.file("good.dbf");
        OpenDbf(t);
        EXPECT_EQ(ErrorCode(), 0);
        CloseDbf(t);
    }
}

TEST_F(dbf, MissingFileAndRaisedErrors)
{
    TDbfTable t;
    // Without an extension ".DBF" is added before the file is looked for, which is why the report
    // names nada.DBF.
    t.fileName = dir.file("nada");
    OpenDbf(t);
    EXPECT_EQ(ErrorCode(), 2);
    EXPECT_EQ(LastErrorText(), "Error # 2 (File not found)\r\nFailure to open " + dir.file("nada.DBF") + " [USE/OpenDbf]");

    // Raised at once, the first report names the field; the file is already closed.
    DbfImage img;
    img.fields = kFields;
    // The fourth field, ACTIVO, gets a type that is not accepted; the same fault without raising
    // ends in the general "Error reading" report.
    img.fields[3].type = 'Q';
    dir.write("q.dbf", img.bytes());
    SetImmediateErrors(true);
    SetRaiseMode(true);
    t.fileName = dir.file("q.dbf");
    try {
        OpenDbf(t);
        // Reached only if OpenDbf returns normally, which would mean the error was swallowed.
        FAIL() << "no error raised";
    } catch (const EDorvoError& e) {
        EXPECT_EQ(std::string(e.what()), "Error # 211 (Invalid database field type encountered)\r\nField: ACTIVO [Q] in " +
                                             dir.file("q.dbf") + " is not a valid field type");
    }
    // The exception leaves OpenDbf halfway through, so the handle has to be released before the
    // throw; the caller gets no later chance to be told.
    EXPECT_FALSE(t.file.isOpen());
    EXPECT_EQ(t.state, DbfState::Closed);
}

TEST_F(dbf, FileNamesKeepTheirCase)
{
    DbfImage img;
    img.fields = kFields;
    dir.write("Datos_A.dbf", img.bytes());
    TDbfTable t;
    t.fileName = dir.file("DATOS_A");  // found whatever the case; "DBF" added
    OpenDbf(t);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    // fileName keeps the case the caller typed, while shortName takes the case found on disk.
    EXPECT_EQ(t.fileName, dir.file("DATOS_A.DBF"));
    EXPECT_EQ(t.shortName, "Datos_A.dbf");
    CloseDbf(t);
    dir.write("articulos_largos.dbf", img.bytes());
    t.fileName = dir.file("articulos_largos.dbf");
    OpenDbf(t);
    // The short name is limited to 12 characters, the length of an 8.3 name with its dot.
    EXPECT_EQ(t.shortName, "articulos_la");
    CloseDbf(t);
}

TEST_F(dbf, EmptyTableAndRecordNumbers)
{
    DbfImage img;
    img.fields = kFields;
    TDbfTable t;
    openImage(t, img);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.recordCount, 0);
    // With no records there is no current one: the number is 0 and both end flags are set
    // together.
    EXPECT_EQ(t.currentRecord, 0);
    EXPECT_TRUE(t.bof && t.eof);
    GetDbfRecord(t, 1);
    EXPECT_EQ(LastErrorText(),
              "Error # 212 (Request beyond range)\r\nInvalid record number = 1 (" + dir.file("t.dbf") + ")  [GetDbfRecord]");
    // The number in the report is cut to six characters, sign included, so -1234567 appears as
    // -12345.
    GetDbfRecord(t, -1234567);
    EXPECT_EQ(LastErrorText(), "Error # 212 (Request beyond range)\r\nInvalid record number = -12345 (" + dir.file("t.dbf") +
                                   ")  [GetDbfRecord]");
    EXPECT_TRUE(t.bof && t.eof);
    CloseDbf(t);
}

TEST_F(dbf, CountLargerThanTheData)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    // The header claims five records where the data holds two.
    img.count = 5;
    std::string bytes = img.bytes() + "partial";  // a trailing part-record after the 1Ah
    dir.write("t.dbf", bytes);
    TDbfTable t;
    t.fileName = dir.file("t.dbf");
    OpenDbf(t);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.recordCount, 5);
    GetDbfRecord(t, 2);
    EXPECT_EQ(ErrorCode(), 0);
    // Record 4 is within the claimed count, so the range check lets it through and the read itself
    // fails. It would start at 193 + 3 * 30 = 283, but the file has only 193 + 60 + 1 + 7 = 261
    // bytes.
    GetDbfRecord(t, 4);
    EXPECT_EQ(LastErrorText(),
              "Error # 213 (End of file found unexpectedly)\r\nFile:  " + dir.file("t.dbf") + "  [GetDbfRecord]");
    // A failed read does not move the table; it stays on the last record read.
    EXPECT_EQ(t.currentRecord, 2);
    CloseDbf(t);

    SetRecountOnOpen(true);
    OpenDbf(t);
    // The count now comes from the file size: (261 - 193) / 30 is 2 with 8 bytes over, and the
    // remainder is dropped.
    EXPECT_EQ(t.recordCount, 2) << "whole records only";
    CloseDbf(t);
    // The recount stays in memory; closing does not correct the header on disk.
    EXPECT_EQ(dir.read("t.dbf"), bytes);
}

TEST_F(dbf, OneSlotWithoutTerminator)
{
    DbfImage img;
    img.fields = {{"NOMBRE", 'C', 5, 0}};
    // Without the terminator the header is 32 + 32 = 64 bytes. One full slot is enough for the
    // table to open, so the field count cannot depend on finding the terminator byte.
    img.terminator = false;
    img.records = {" Maria"};
    TDbfTable t;
    openImage(t, img);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(t.headerLength, 64);
    EXPECT_EQ(t.fieldCount, 1);
    GetDbfRecord(t, 1);
    EXPECT_EQ(recordText(t), " Maria");
    CloseDbf(t);
}

TEST_F(dbf, AppendsKeepTheHeaderCurrentOnDisk)
{
    DbfImage img;
    img.fields = kFields;
    TDbfTable t;
    openImage(t, img);
    // From here each append has to bring the count, the date and the end mark up to date on disk
    // before it returns, without waiting for the close.
    SetFlushOnWriteState(true);
    const CalendarDay today = Today();
    const std::size_t hl = t.headerLength, rl = t.recordLength;
    for (int n = 1; n <= 3; ++n) {
        // Alternates the two sample records, so a record written to the wrong place does not match
        // its neighbour by chance.
        std::string rec = kRecords[static_cast<std::size_t>(n % 2)];
        std::copy(rec.begin(), rec.end(), t.record.begin());
        AppendDbfRecord(t);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(t.state, DbfState::Open);
        EXPECT_EQ(t.currentRecord, n);
        const std::string disk = dir.read("t.dbf");
        EXPECT_EQ(le32(disk, 4), static_cast<std::uint32_t>(n));
        // The end mark is overwritten by the next record and written again after it, so there is
        // only ever one: after three appends 193 + 90 + 1 = 284 bytes.
        EXPECT_EQ(disk.size(), hl + n * rl + 1);
        EXPECT_EQ(disk.back(), '\x1A');
        EXPECT_EQ(disk.substr(hl + (n - 1) * rl, rl), rec);
        // The header keeps the year as one byte counted from 1900, so 2026 is stored as 126.
        EXPECT_EQ(static_cast<unsigned char>(disk[1]), (today.year - 1900) & 0xFF);
        EXPECT_EQ(disk[2], today.month);
        EXPECT_EQ(disk[3], today.day);
    }
    CloseDbf(t);
}

TEST_F(dbf, WithoutFlushTheHeaderWaitsForUpdate)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    TDbfTable t;
    openImage(t, img);
    const std::string before = dir.read("t.dbf");
    const std::size_t hl = t.headerLength, rl = t.recordLength;

    // A rewrite leaves the count and the end mark where they are.
    GetDbfRecord(t, 2);
    // Takes back the deletion of record 2, which gives the rewrite one visible byte to change, at
    // 193 + 30 = 223.
    t.record[0] = ' ';
    PutDbfRecord(t, 2);
    EXPECT_EQ(t.state, DbfState::Rewritten);
    std::string disk = dir.read("t.dbf");
    EXPECT_EQ(disk.size(), before.size());
    EXPECT_EQ(disk[hl + rl], ' ');
    // Version and date bytes stay as they were, so a rewrite alone does not put today's date in
    // the header.
    EXPECT_EQ(disk.substr(0, 4), before.substr(0, 4));

    // A record number past the end appends as count + 1.
    PutDbfRecord(t, 40);
    EXPECT_EQ(t.recordCount, 3);
    EXPECT_EQ(t.currentRecord, 3);
    EXPECT_EQ(t.state, DbfState::Appended);
    disk = dir.read("t.dbf");
    EXPECT_EQ(le32(disk, 4), 2u) << "header waits";
    PutDbfRecord(t, 1);
    // If the state fell back to Rewritten here, the new count and the end mark would be forgotten
    // at close.
    EXPECT_EQ(t.state, DbfState::Appended) << "a rewrite keeps the append pending";

    // Writes the waiting count and end mark and sets the state back to Open, so the close further
    // down has nothing more to write.
    UpdateDbfHeader(t);
    EXPECT_EQ(t.state, DbfState::Open);
    disk = dir.read("t.dbf");
    EXPECT_EQ(le32(disk, 4), 3u);
    EXPECT_EQ(disk.size(), hl + 3 * rl + 1);
    EXPECT_EQ(disk.back(), '\x1A');
    CloseDbf(t);
    EXPECT_EQ(dir.read("t.dbf"), disk);
}

TEST_F(dbf, CloseWritesPendingHeaderAndEndMark)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    img.endOfFile = false;  // written by another program without the end mark
    TDbfTable t;
    openImage(t, img);
    std::copy(kRecords[0].begin(), kRecords[0].end(), t.record.begin());
    // The new record starts at 193 + 60 = 253, straight after the old data, since the place comes
    // from the count and not from an end mark.
    AppendDbfRecord(t);
    CloseDbf(t);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(t.fields.empty() && t.record.empty());
    const std::string disk = dir.read("t.dbf");
    EXPECT_EQ(le32(disk, 4), 3u);
    // The two lengths can still be read after the close, although the field list and the record
    // buffer have been emptied.
    EXPECT_EQ(disk.size(), t.headerLength + 3u * t.recordLength + 1);
    EXPECT_EQ(disk.back(), '\x1A');
}

TEST_F(dbf, DeleteFlagWritesOneByte)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    TDbfTable t;
    openImage(t, img);
    SetFlushOnWriteState(true);
    GetDbfRecord(t, 1);
    // The whole buffer is filled with Z, so writing anything beyond the flag byte would spoil the
    // comparison below.
    t.record.assign(t.record.size(), 'Z');
    t.record[0] = '*';
    PutDbfDeleteFlag(t, 1);
    EXPECT_EQ(t.state, DbfState::Rewritten);
    // Only the flag may differ. Even with flushing on, the header keeps its old date and count.
    DbfImage expected = img;
    expected.records[0][0] = '*';
    EXPECT_EQ(dir.read("t.dbf"), expected.bytes());
    CloseDbf(t);
}

TEST_F(dbf, HeaderBytesThatAreNotOursSurvive)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    img.productionFlag = 1;
    std::string bytes = img.bytes();
    // The lengths are passed because the second replacement contains a NUL, which would otherwise
    // end the text early.
    bytes.replace(12, 4, "\x01\x02\x03\x04", 4);
    bytes.replace(29, 3, "\x57\x00\x09", 3);
    dir.write("t.dbf", bytes);
    TDbfTable t;
    t.fileName = dir.file("t.dbf");
    // A shared mode is needed for the second handle below to open the file while the table has it
    // open.
    SetFileSharingMode(platform::fmode::kSharedReadWrite);
    OpenDbf(t);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.header[28], 1);
    // Another desktop stores something in bytes 16-27 while the table is open.
    {
        // This write comes after the table has read its header into memory. Writing that whole
        // copy back on the append would wipe out these twelve bytes.
        platform::File other;
        ASSERT_EQ(other.open(dir.file("t.dbf"), platform::fmode::kSharedReadWrite), 0u);
        other.seek(16, platform::SeekFrom::Begin);
        other.write("OTHERDESKTOP", 12);
    }
    std::copy(kRecords[0].begin(), kRecords[0].end(), t.record.begin());
    AppendDbfRecord(t);
    CloseDbf(t);
    // The append changes the count and date, yet bytes 12 to 31 must come through with both the
    // values set before the open and those written during it.
    const std::string disk = dir.read("t.dbf");
    EXPECT_EQ(disk.substr(12, 4), "\x01\x02\x03\x04");
    EXPECT_EQ(disk.substr(16, 12), "OTHERDESKTOP");
    EXPECT_EQ(disk.substr(28, 4), std::string("\x01\x57\x00\x09", 4));
}

TEST_F(dbf, OpenedSharedByAnotherTableOfTheProcess)
{
    DbfImage img;
    img.fields = kFields;
    dir.write("t.dbf", img.bytes());
    // The first table takes the file exclusively, so the second open fails with 32, the Windows
    // sharing violation, even though both belong to one process.
    SetFileSharingMode(platform::fmode::kExclusiveReadWrite);
    TDbfTable a, b;
    a.fileName = b.fileName = dir.file("t.dbf");
    OpenDbf(a);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(a.openMode, platform::fmode::kExclusiveReadWrite);
    OpenDbf(b);
    EXPECT_EQ(ErrorCode(), 32);
    EXPECT_FALSE(b.file.isOpen());
    CloseDbf(a);
}

TEST_F(dbf, OemTablesStoreOemBytes)
{
    DbfImage img;
    img.fields = {{"NOMBRE", 'C', 6, 0}};
    TDbfTable t;
    openImage(t, img);
    // Set on the open table by the caller; from then on records are converted on their way to and
    // from the disk.
    t.oem = true;
    const std::string ansi =
        " Pe\xF1"
        "a\x80 ";  // "Peña€" in Windows-1252
    std::copy(ansi.begin(), ansi.end(), t.record.begin());
    AppendDbfRecord(t);
    // The conversion must not leave OEM bytes behind in the buffer, or a second write would
    // convert them twice.
    EXPECT_EQ(recordText(t), ansi) << "the buffer stays ANSI";
    CloseDbf(t);
    const std::string disk = dir.read("t.dbf");
    // Seven bytes are the flag and the six-character field: F1h has become A4h and 80h has become
    // D5h, while the plain letters are unchanged.
    EXPECT_EQ(disk.substr(t.headerLength, 7),
              " Pe\xA4"
              "a\xD5 ");  // code page 858
    t.fileName = dir.file("t.dbf");
    OpenDbf(t);
    // Has to be set before the read, which is where the bytes are turned back to ANSI.
    t.oem = true;
    GetDbfRecord(t, 1);
    EXPECT_EQ(recordText(t), ansi);
    CloseDbf(t);
}

TEST_F(dbf, RecordHooksSeeTheBytesAfterTheFlag)
{
    DbfImage img;
    img.fields = {{"NOMBRE", 'C', 4, 0}};
    TDbfTable t;
    openImage(t, img);
    t.oem = true;
    std::string seenByWrite;
    // Flipping bit 20h changes each byte visibly and undoes itself when applied twice, so the read
    // hook can be the same operation.
    t.writeHook = [&](std::uint8_t* b, std::size_t n) {
        seenByWrite.assign(reinterpret_cast<char*>(b), n);
        for (std::size_t i = 0; i < n; ++i) b[i] ^= 0x20;
    };
    t.readHook = [](std::uint8_t* b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) b[i] ^= 0x20;
    };
    const std::string ansi =
        " \xF1"
        "ab ";
    std::copy(ansi.begin(), ansi.end(), t.record.begin());
    AppendDbfRecord(t);
    EXPECT_EQ(seenByWrite,
              "\xA4"
              "ab ")
        << "OEM before the write hook";
    // Neither the OEM conversion nor the hook's changes may stay in the caller's buffer.
    EXPECT_EQ(recordText(t), ansi);
    CloseDbf(t);
    // The flag is still a space, since hooks do not see it. After it A4h has become 84h, "ab" has
    // become "AB", and the final space 20h has become 00h, which is why the length 5 is given.
    EXPECT_EQ(dir.read("t.dbf").substr(t.headerLength, 5), std::string(" \x84"
                                                                       "AB\0",
                                                                       5));
}

TEST_F(dbf, Dbase2HeaderWrite)
{
    DbfImage img;
    img.version = 0x02;
    img.fields = kFields;
    img.records = kRecords;
    TDbfTable t;
    openImage(t, img);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    std::copy(kRecords[0].begin(), kRecords[0].end(), t.record.begin());
    AppendDbfRecord(t);
    CloseDbf(t);
    const CalendarDay today = Today();
    const std::string disk = dir.read("t.dbf");
    // dBase II keeps its count in two bytes at 1 and 2, low byte first, followed by month, day and
    // year. Writing the layout of the later versions here would damage the header.
    EXPECT_EQ(disk[1], 3);
    EXPECT_EQ(disk[2], 0);
    EXPECT_EQ(disk[3], today.month);
    EXPECT_EQ(disk[4], today.day);
    EXPECT_EQ(static_cast<unsigned char>(disk[5]), today.year - 1900);
    EXPECT_EQ(disk.size(), 521 + 3u * t.recordLength + 1);
    // Covers bytes 8 to 520, that is the 32 slots of 16 bytes and the terminator.
    EXPECT_EQ(disk.substr(8, 513), img.bytes().substr(8, 513)) << "descriptors untouched";
}

TEST_F(dbf, DamagedCountNeverWritesOverTheHeader)
{
    DbfImage img;
    img.fields = kFields;
    img.records = kRecords;
    // A record number past the end is stored as count + 1. With a count of -1 that would be record
    // 0, at 193 - 30 = 163, inside the field descriptors, so the writes below have to be refused
    // with 212.
    img.count = 0xFFFFFFFF;  // reads as -1
    TDbfTable t;
    openImage(t, img);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(t.bof && t.eof);
    PutDbfRecord(t, 1);
    EXPECT_EQ(ErrorCode(), 212);
    AppendDbfRecord(t);
    EXPECT_EQ(ErrorCode(), 212);
    // Record 0 would place the flag byte at the same offset in the header.
    PutDbfDeleteFlag(t, 0);
    EXPECT_EQ(ErrorCode(), 212);
    CloseDbf(t);
    EXPECT_EQ(dir.read("t.dbf"), img.bytes());
}

TEST_F(dbf, VersionHelpers)
{
    EXPECT_EQ(MemoFileExtension(0xF5), "FPT");
    // F5h is the only one of these with its own extension. The answer does not depend on the
    // version being accepted or having a memo: 03h and 30h give DBT too.
    for (int v : {0x83, 0x8B, 0x8C, 0x03, 0x30}) EXPECT_EQ(MemoFileExtension(static_cast<std::uint8_t>(v)), "DBT");
    int accepted = 0;
    // Goes through all 256 byte values, so a version accepted by mistake shows up in the total.
    // The seven are those opened in EveryAcceptedVersionOpens.
    for (int v = 0; v < 256; ++v) accepted += IsDbfVersion(static_cast<std::uint8_t>(v)) ? 1 : 0;
    EXPECT_EQ(accepted, 7);
    EXPECT_TRUE(IsDbfVersion(0x8C) && IsDbfVersion(0x02) && !IsDbfVersion(0x30) && !IsDbfVersion(0x43));
}
