#pragma once
// Bounded walks of the current work area for the fuzz targets: a damaged file may hold
// any number of records or a tree that leads anywhere, so every walk stops after a
// fixed number of moves or at the first error.
#include <cstdint>
#include <string>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/hooks.h"
#include "engine/navigate.h"
#include "engine/workarea.h"

namespace fuzzsupport {

// Reads every field of the current record as a caller would.
inline void ReadFields()
{
    for (int n = 1; n <= engine::FieldCount(); ++n) {
        const std::uint8_t* slot = engine::FieldAddress(n);
        if (!slot) continue;
        switch (engine::FieldType(n)) {
        case 'N':
        case 'F':
            if (engine::FieldDec(n) > 0) (void)engine::SlotDouble(slot);
            else (void)engine::SlotInt(slot);
            break;
        case 'L': (void)slot[0]; break;
        case 'M': {
            std::string text;
            engine::Memos().readText(engine::SlotInt(slot), text);
            break;
        }
        default: (void)engine::SlotText(slot);
        }
    }
    (void)engine::Deleted();
}

// From the top forward, then from the bottom back, at most `moves` records each way.
inline void WalkBothWays(int moves, bool readFields)
{
    engine::GoTop();
    for (int i = 0; i < moves && !engine::dEOF() && engine::ErrorCode() == 0; ++i) {
        if (readFields) ReadFields();
        engine::Skip(1);
    }
    engine::SetErrorCode(0);
    engine::GoBottom();
    for (int i = 0; i < moves && !engine::dBOF() && engine::ErrorCode() == 0; ++i) {
        if (readFields) ReadFields();
        engine::Skip(-1);
    }
    engine::SetErrorCode(0);
}

}  // namespace fuzzsupport
