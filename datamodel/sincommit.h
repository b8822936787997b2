#pragma once
// A bulk command's switch of the engine's commits: every record written is committed at
// once while the program runs; a command that writes many records of a file this desktop
// alone changes meanwhile (or that is as good written again, as a stock set to a count)
// turns that off for its duration and commits its files itself at the end. The setting as
// it was is put back on every exit.
#include "engine/dvcommon.h"

namespace datamodel {

class SinCommitPorRegistro {
public:
    SinCommitPorRegistro() : antes_(engine::FlushOnWrite()) { engine::SetFlushOnWriteState(false); }
    ~SinCommitPorRegistro() { engine::SetFlushOnWriteState(antes_); }
    SinCommitPorRegistro(const SinCommitPorRegistro&) = delete;
    SinCommitPorRegistro& operator=(const SinCommitPorRegistro&) = delete;

private:
    bool antes_;
};

}  // namespace datamodel
