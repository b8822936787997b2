#pragma once
// What the fuzz targets and the seed maker share: a private folder per process, the
// engine started as the program runs it (errors kept in the error slot), a guard that
// turns the engine's deliberate errors into a quiet end of the step, and the sample
// table the index, memo and expression targets work on.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/dvndx.h"

namespace fuzzsupport {

// The folder of this process's files, made at the first call.
const std::string& Folder();
std::string PathOf(const std::string& name);
void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Engine start-up as the program does it, with errors kept in the slot and flush-on-write on.
void StartEngine();
// Closes every area and index and clears the error slot, ready for the next input.
void EndInput();

// True for the errors the engine raises on purpose (platform::Exception and its kin).
bool IsEngineError(const std::exception& e);

// Runs one step; an engine error raised on purpose ends the step quietly. Anything else
// escapes and is a finding.
template <class F> void Step(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (!IsEngineError(e)) throw;
    }
}

// Fills field n of the current area's typed buffer from a text: C as is, N and F as a
// number, D as dd/mm/yyyy, L "T"/"F", M a block number.
void SetField(int n, const std::string& value);

// The sample table "muestra.dbf" (version 0x8B with a .dbt): CODIGO C(8), NUM N(6,0),
// PRECIO N(9,2), FECHA D, ACTIVO L, NOTAS M, 40 records, a memo on every third one.
// Written into `folder`, closed.
void MakeSampleTable(const std::string& folder);
constexpr int kSampleRecords = 40;
// Tag sets the seeds build on the sample table.
std::vector<std::vector<engine::TagDefinition>> SampleTagSets();

// A second small table "otra.dbf" (CLAVE C(4), CANT N(3,0)) for aliased field reads.
void MakeOtherTable(const std::string& folder);

// The memo target's input: one selector byte (table version), four memo field texts of
// 10 bytes (records 1 to 4), then the memo file's bytes.
constexpr std::size_t kMemoPrefix = 1 + 4 * 10;
std::uint8_t MemoVersion(std::uint8_t selector);  // 0x83, 0x8B, 0xF5 or 0x8C
// The .dbf of the memo target: NOMBRE C(10), NOTAS M, four records with the given memo
// field texts (each exactly 10 bytes), record 4 marked deleted.
std::string MemoTableBytes(std::uint8_t version, const std::string& fieldTexts);

}  // namespace fuzzsupport
