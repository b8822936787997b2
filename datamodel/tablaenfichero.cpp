/*
 * Opens one table through the engine's calls and reads records by number, reporting a failed open
 * or read as false. The sharing mode and recount setting belong to the engine, so the constructor
 * restores both after opening.
 */
#include "datamodel/tablaenfichero.h"

#include <exception>

#include "engine/dvcommon.h"
#include "platform/core/files.h"

namespace datamodel {

TablaEnFichero::TablaEnFichero(const std::string& path, bool recuento)
{
    t_.fileName = path;
    const int modo = engine::FileSharingMode();
    const bool antes = engine::SetRecountOnOpen(recuento);
    engine::SetFileSharingMode(platform::fmode::kSharedRead);
    try {
        engine::SetErrorCode(0);
        engine::OpenDbf(t_);
        ok_ = engine::ErrorCode() == 0;
    } catch (const std::exception&) {
        ok_ = false;
    }
    engine::SetFileSharingMode(modo);
    engine::SetRecountOnOpen(antes);
    engine::SetErrorCode(0);
}

TablaEnFichero::~TablaEnFichero()
{
    if (t_.state != engine::DbfState::Closed) engine::CloseDbf(t_);
    engine::SetErrorCode(0);
}

bool TablaEnFichero::leer(std::int32_t n)
{
    bool leido = false;
    try {
        engine::GetDbfRecord(t_, n);
        // The length is checked as well, because marca() and valor() take their bytes from this
        // buffer by position.
        leido = engine::ErrorCode() == 0 && t_.record.size() == t_.recordLength;
    } catch (const std::exception&) {
    }
    engine::SetErrorCode(0);
    return leido;
}

}  // namespace datamodel
