#include "engine/udvcds.h"

namespace engine {

void TDvCDataSet::SetScrollLink(ScrollLink link)
{
    scrollLink_ = std::move(link);
    SyncCursor();
}

void TDvCDataSet::SyncCursor()
{
    if (scrollLink_) {
        // A copy: the link may set another link on this table while it runs.
        ScrollLink link = scrollLink_;
        link();
    }
}

void TDvCDataSet::DoAfterScroll()
{
    SyncCursor();
    TDvDataSet::DoAfterScroll();
}

void TDvCDataSet::DoAfterCancel()
{
    SyncCursor();
    TDvDataSet::DoAfterCancel();
}

// Placeholders until the commands land.
void TDvCDataSet::SetFilterTo(const std::string&) {}
void TDvCDataSet::SetWhileTo(const std::string&) {}
bool TDvCDataSet::IsWhileOn() { return false; }
int TDvCDataSet::GetFilteredCount() { return 0; }
void TDvCDataSet::Go(std::int32_t) {}
void TDvCDataSet::Skip(int) {}
void TDvCDataSet::GoTop() { First(); }
void TDvCDataSet::GoBottom() { Last(); }
int TDvCDataSet::RecCount() { return RecordCount(); }
bool TDvCDataSet::IsEof() { return Eof(); }
bool TDvCDataSet::Deleted() { return false; }
bool TDvCDataSet::Pack() { return false; }
bool TDvCDataSet::Zap() { return false; }
void TDvCDataSet::AppendFrom(const std::string&) {}
std::string TDvCDataSet::FieldAsKey(const std::string&) { return {}; }
int TDvCDataSet::FieldAsInteger(const std::string&) { return 0; }

}  // namespace engine
