#pragma once
// The progress record of a bulk command that writes item after item into the shared tables
// (the article import from a spreadsheet, the wholesaler booking): which item is under way,
// so that a run cut short by a desktop's death resumes from it instead of writing the items
// before it a second time, and what that item was writing, so that the next run completes
// or redoes exactly that item.
//
// One small file of the data folder per command, of one fixed record:
//   idle      (state 0, or no file) the last run finished: nothing owed.
//   running   the run's fingerprint (what it works on: its rows, its deliveries), the item
//             under way (the ones before it are done), and what that item writes: the
//             article it changes with its stock as it stood under the article's lock
//             before the write, or the reference of the new article it makes.
// The record is written before the item's first write and names the next item only once
// the item is done; a death anywhere leaves the item under way named. The run holds a lock
// on one byte far past the record while it lives (the system drops it when the process
// dies), so a second desktop never takes a record whose run is alive. A record whose
// checksum does not match (a power cut inside its write) owes nothing.
//
// Each note is written at once and kept by the system through a desktop's death; the disk
// gets it when the command commits its tables (a document, a batch of items) and then the
// record with them (Confirmar), so that after a power cut the record on disk never names
// an item behind the tables it stands beside.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/files.h"

namespace datamodel {

// The records' names in the data folder.
inline constexpr const char* kAvanceImportacionXls = "vendaro_importacion.@A@";
inline constexpr const char* kAvanceTrasvase = "vendaro_trasvase.@A@";

// Where a run stands.
struct PasoAvance {
    std::uint64_t huella = 0;  // what the run works on
    std::int32_t fase = 0;     // the command's own stage
    std::int64_t indice = 0;   // the item under way; the ones before it are done
    std::int64_t codigo = 0;   // the article the item changes; 0 when none, or a new one
    double antes = 0;          // that article's stock before the item's write
    std::string referencia;    // the reference of the new article the item makes (ANSI)
};

// A fingerprint of what a run works on, fed piece by piece (FNV-1a, 64 bits).
class Huella {
public:
    Huella& operator<<(const std::string& texto);
    Huella& operator<<(std::int64_t numero);
    Huella& operator<<(double numero);
    std::uint64_t valor() const { return h_; }

private:
    void bytes(const void* p, std::size_t n);
    std::uint64_t h_ = 14695981039346656037ull;
};

class AvanceProceso {
public:
    // The record `nombre` of a data folder (created, idle, when missing).
    AvanceProceso(std::string carpetaDatos, const char* nombre);
    ~AvanceProceso();
    AvanceProceso(const AvanceProceso&) = delete;
    AvanceProceso& operator=(const AvanceProceso&) = delete;

    // Takes the record for this desktop's run and reads what an earlier run left: false when
    // another desktop's run holds it. Raises platform::Exception when the file cannot be
    // opened.
    bool Tomar();
    // As Tomar when the record's file is there; none, creating nothing, when it is not (no
    // run of the command is under way on any desktop).
    std::optional<bool> TomarSiExiste();
    // What a run that died left; none when the last one finished (or none ran).
    const std::optional<PasoAvance>& Anterior() const { return anterior_; }
    // The item under way. Raises platform::Exception when the disk refuses the write.
    void Anotar(const PasoAvance& paso);
    // The run finished: the record is idle again. Raises like Anotar.
    void Terminar();
    // Commits the record as it stands to the disk, once the tables it speaks of are.
    // Raises like Anotar.
    void Confirmar();

private:
    void propio() const;  // raises when the record is not this desktop's
    void escribir(const void* bytes);

    std::string ruta_;
    platform::File file_;
    bool tomado_ = false;
    std::optional<PasoAvance> anterior_;
};

}  // namespace datamodel
