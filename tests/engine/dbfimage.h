/*
 * Turns a plain description of a table into the exact bytes of its file. A test fills DbfImage
 * with FieldSpec columns and ready-made records, then calls bytes(), which derives the lengths,
 * picks one of three header layouts by version and appends the records. Nothing is checked for
 * agreement, so header and contents can contradict each other at will.
 */
#pragma once
// Hand-built table files for the tests: the bytes of a .dbf of any accepted version,
// written field by field, with knobs to damage the header.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testdbf {

struct FieldSpec {
    std::string name;  // written as given (NUL-padded)
    char type = 'C';
    // Descriptors store only the low byte, while the record length adds the whole int: 300 is
    // stored as 44 but counts as 300.
    int length = 1;
    int decimals = 0;
};

struct DbfImage {
    // 0x02 takes the 521-byte header, 0x04 and 0x8C the 48-byte descriptors; any other value falls
    // to the 32-byte ones.
    std::uint8_t version = 0x03;
    std::vector<FieldSpec> fields;
    std::vector<std::string> records;           // whole records, delete flag first
    std::optional<std::uint32_t> count;         // header count (default: records.size())
    // Ignored for version 0x02, whose header size is fixed.
    std::optional<std::uint16_t> headerLength;  // default: the natural length
    std::optional<std::uint16_t> recordLength;  // default: 1 + the field lengths
    bool terminator = true;
    bool endOfFile = true;
    std::uint8_t productionFlag = 0;

    std::string bytes() const
    {
        const bool dbase2 = version == 0x02;
        const bool level7 = version == 0x04 || version == 0x8C;
        int recLen = 1;
        for (const auto& f : fields) recLen += f.length;
        // Changes only the number in the header; the records are appended as given.
        if (recordLength) recLen = *recordLength;
        const std::uint32_t n = count ? *count : static_cast<std::uint32_t>(records.size());
        std::string h;
        if (dbase2) {
            h.assign(521, '\0');
            h[0] = 0x02;
            h[1] = static_cast<char>(n & 0xFF);
            h[2] = static_cast<char>((n >> 8) & 0xFF);
            h[3] = 12, h[4] = 31, h[5] = 99;
            h[6] = static_cast<char>(recLen & 0xFF);
            h[7] = static_cast<char>(recLen >> 8);
            for (std::size_t i = 0; i < fields.size(); ++i) {
                std::string d(16, '\0');
                d.replace(0, std::min<std::size_t>(fields[i].name.size(), 11), fields[i].name.substr(0, 11));
                d[11] = fields[i].type;
                d[12] = static_cast<char>(fields[i].length);
                d[15] = static_cast<char>(fields[i].decimals);
                h.replace(8 + 16 * i, 16, d);
            }
            // With 32 fields the mark would land on 8 + 16 * 32 = 520, the header's last byte,
            // which then stays zero.
            if (terminator && fields.size() < 32) h[8 + 16 * fields.size()] = 0x0D;
        } else {
            const std::size_t prolog = level7 ? 68 : 32;
            const std::size_t slot = level7 ? 48 : 32;
            std::size_t natural = prolog + slot * fields.size() + (terminator ? 1 : 0);
            std::size_t hl = headerLength ? *headerLength : natural;
            // Sized for the larger length so that every descriptor fits while it is written, even
            // when the header is to end up shorter.
            h.assign(std::max(hl, natural), '\0');
            h[0] = static_cast<char>(version);
            h[1] = 124, h[2] = 12, h[3] = 31;
            for (int b = 0; b < 4; ++b) h[4 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
            h[8] = static_cast<char>(hl & 0xFF);
            h[9] = static_cast<char>(hl >> 8);
            h[10] = static_cast<char>(recLen & 0xFF);
            h[11] = static_cast<char>(recLen >> 8);
            h[28] = static_cast<char>(productionFlag);
            if (level7) h.replace(32, 8, "LANGDRV7");
            for (std::size_t i = 0; i < fields.size(); ++i) {
                std::string d(slot, '\0');
                const std::size_t nameRoom = level7 ? 32 : 11;
                d.replace(0, std::min(fields[i].name.size(), nameRoom), fields[i].name.substr(0, nameRoom));
                d[level7 ? 32 : 11] = fields[i].type;
                d[level7 ? 33 : 16] = static_cast<char>(fields[i].length);
                d[level7 ? 34 : 17] = static_cast<char>(fields[i].decimals);
                h.replace(prolog + slot * i, slot, d);
            }
            if (terminator) h[prolog + slot * fields.size()] = 0x0D;
            // One field in version 0x03 has a natural length of 32 + 32 + 1 = 65: a headerLength
            // of 40 cuts its descriptor after 8 bytes, and 100 adds 35 zeros.
            h.resize(hl);
        }
        std::string all = h;
        // Joined without padding, so a record of another length shifts those after it.
        for (const auto& r : records) all += r;
        if (endOfFile) all += '\x1A';
        return all;
    }
};

}  // namespace testdbf
