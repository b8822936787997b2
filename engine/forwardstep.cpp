#include "engine/forwardstep.h"

#include <cstring>

#include "engine/dvcommon.h"
#include "engine/hooks.h"
#include "engine/mdxstate.h"
#include "engine/workarea.h"

namespace engine {

using namespace mdx;

namespace {

// The controlling tag whose cursor stands, on the path's leaf, on the entry of the
// current record, with another entry after it in that leaf; none otherwise.
OpenTag* tagReadyToStep(const TDbfTable& t)
{
    const int area = Access().CurrentArea();
    if (!UnlockedReadChecked(area)) return nullptr;
    IndexState* index = AreaIndex(area);
    if (!index || index->naturalOrder || !index->slots[1]) return nullptr;
    OpenTag& tag = *index->slots[1];
    if (tag.bof || tag.eof || tag.sentinel || tag.nodeBlock == 0) return nullptr;
    const PathStack& p = Path();
    if (p.levels.empty() || p.stamp != tag.stamp() || p.levels.back().block != tag.nodeBlock) return nullptr;
    const PathLevel& leaf = p.levels.back();
    const std::uint8_t* node = leaf.node.data();
    const int n = Count(node);
    if (leaf.pos != tag.pos || tag.pos < 0 || tag.pos + 1 >= n) return nullptr;
    // A unique tag's repeated key stands on the first record's entry: not this record's.
    if (static_cast<std::int32_t>(PointerAt(node, tag.shape.L, tag.pos)) != t.currentRecord) return nullptr;
    return &tag;
}

}  // namespace

bool& ForwardStepInLeaf()
{
    static bool on = true;
    return on;
}

std::uint64_t& ForwardStepsTaken()
{
    static std::uint64_t taken = 0;
    return taken;
}

ForwardStep StepForwardInLeaf(TDbfWorkArea& area)
{
    TDbfTable& t = area.table;
    if (!ForwardStepInLeaf() || area.filter || area.whileCondition) return ForwardStep::NotTaken;
    // From the last record it knows the general skip asks for records appended since.
    if (t.bof || t.eof || t.currentRecord < 1 || t.currentRecord >= t.recordCount) return ForwardStep::NotTaken;
    OpenTag* ready = tagReadyToStep(t);
    if (!ready) return ForwardStep::NotTaken;
    OpenTag& tag = *ready;
    PathLevel& leaf = Path().levels.back();
    const int L = tag.shape.L;
    const auto next = static_cast<std::int32_t>(PointerAt(leaf.node.data(), L, leaf.pos + 1));
    // An entry naming a record the area does not know yet is the general skip's.
    if (next < 1 || next > t.recordCount) return ForwardStep::NotTaken;
    area.rangeBehind = false;
    ++leaf.pos;
    tag.pos = leaf.pos;
    std::memcpy(tag.currentKey.data(), KeyAt(leaf.node.data(), L, leaf.pos), static_cast<std::size_t>(tag.shape.K));
    *Indexes().foundFlag() = true;
    ++ForwardStepsTaken();
    ReadRecord(area, next);
    return ErrorCode() != 0 ? ForwardStep::ReadFailed : ForwardStep::Stepped;
}

}  // namespace engine
