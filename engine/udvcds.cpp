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

}  // namespace engine
