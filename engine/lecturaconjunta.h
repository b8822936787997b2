#pragma once
// Reading a set of shared tables as one state while other desktops work on them (a
// backup of the data folder): every table's writers are kept out, through the index
// semaphore files, from the moment all of them are held until the reading ends.
//
// For each table, in the order given:
//   header lock  the table's base byte (the lock LOGIN and LOGOUT of every desktop take),
//                so nobody opens or closes the table's index meanwhile: a desktop that
//                had not opened it cannot begin writing, and the semaphore file cannot
//                be erased under the count below;
//   reader count when another desktop has the index open, this reader is counted in the
//                semaphore file as any read section is (the region taken only while the
//                record changes, the reader mark held shared): a writer inside its
//                section is waited for, and every later writer waits until the count
//                goes (engine/semaphore.h).
// Once every table is held, no write section of any desktop is open on any of them and
// none begins until Release: each table's file and index stand as one write section left
// them. A write that spans tables (a line, then its article) may be caught between two
// of them; the stock journal, which is no table and is written outside these sections,
// records what such a write still owes (datamodel/diarioexistencias.h).
//
// A desktop that dies while held loses its locks and its mark; the count it leaves is a
// dead reader's, which the next writer clears. A semaphore record showing a writer that
// died inside its section (its index may lack entries until a section of a desktop that
// has it open mends it) is not read over: Hold refuses, naming the table.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class LecturaConjunta {
public:
    LecturaConjunta();
    ~LecturaConjunta();  // releases
    LecturaConjunta(const LecturaConjunta&) = delete;
    LecturaConjunta& operator=(const LecturaConjunta&) = delete;

    // Holds every table (full paths of .dbf files). Empty on success; else the path of
    // the first table that could not be held (another desktop holds it alone, or keeps
    // its locks past `waitMs`, or shows a dead writer), with nothing held any more.
    std::string Hold(const std::vector<std::string>& tables, unsigned waitMs = 20000);
    void Release();

    // Semaphore files whose record still shows a writer that died inside its section
    // while nobody has the index open: the next open of that index mends it, so the
    // file belongs with the table's (full paths).
    const std::vector<std::string>& SemaforosConEnmienda() const { return enmiendas_; }

private:
    struct Tabla;
    std::vector<std::unique_ptr<Tabla>> tablas_;
    std::vector<std::string> enmiendas_;
};

}  // namespace engine
