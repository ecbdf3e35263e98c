/*
 * Collects rectangles in a region-data block and turns them into one region. Add writes each
 * rectangle and keeps the header's count and bounding box current. Flush makes a region of the
 * block and ORs it into result_. Finish flushes once more and hands result_ over. The block stays
 * locked in bytes_ between calls and is unlocked only to be reallocated.
 */
#include "ui/region_batch.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace win;

namespace {

DWORD BlockBytes(DWORD capacity) { return RegionBatch::kHeaderBytes + RegionBatch::kRectBytes * capacity; }

} // namespace

RegionBatch::RegionBatch(RegionBuildTrace* trace) : trace_(trace) {
    static_assert(sizeof(RGNDATAHEADER) == kHeaderBytes && sizeof(RECT) == kRectBytes);
    // The first block holds 100 rectangles: 32 + 16 × 100 = 1632 bytes.
    block_ = GlobalAlloc(GMEM_MOVEABLE, BlockBytes(capacity_));
    if (block_) bytes_ = static_cast<unsigned char*>(GlobalLock(block_));
    if (!bytes_) return;
    PutU32(0, kHeaderBytes);     // dwSize
    PutU32(4, RDH_RECTANGLES);   // iType
    PutU32(12, 0);               // nRgnSize
    ResetHeader();
    if (trace_) trace_->capacity = capacity_;
}

RegionBatch::~RegionBatch() {
    if (block_) {
        if (bytes_) GlobalUnlock(block_);
        GlobalFree(block_);
    }
    if (result_) DeleteObject(result_);
}

void RegionBatch::PutU32(DWORD offset, DWORD value) {
    const unsigned char le[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                 static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    std::memcpy(bytes_ + offset, le, sizeof le);
}

void RegionBatch::ResetHeader() {
    count_ = 0;
    // The first Add's minimum replaces the INT_MAX left and top.
    bound_ = RECT{INT_MAX, INT_MAX, 0, 0};
    PutU32(8, 0);
    PutI32(16, bound_.left);
    PutI32(20, bound_.top);
    PutI32(24, bound_.right);
    PutI32(28, bound_.bottom);
}

bool RegionBatch::Grow() {
    // The block is unlocked before GlobalReAlloc so that the movable block can be moved.
    GlobalUnlock(block_);
    bytes_ = nullptr;
    HGLOBAL grown = GlobalReAlloc(block_, BlockBytes(capacity_ + kGrowth), GMEM_MOVEABLE);
    if (grown) {
        block_ = grown;
        capacity_ += kGrowth;
        if (trace_) {
            ++trace_->reallocations;
            trace_->capacity = capacity_;
        }
    }
    // Locked again whether or not it grew: the rectangles so far are still in it.
    bytes_ = static_cast<unsigned char*>(GlobalLock(block_));
    return grown && bytes_;
}

void RegionBatch::Add(int left, int top, int right, int bottom) {
    if (!bytes_) return;
    // When the block cannot grow but is still locked, the full batch is flushed and this rectangle
    // starts the next batch at index 0.
    if (count_ >= capacity_ && !Grow()) {
        if (!bytes_) return;
        // No more memory: what the batch holds becomes a region, and the block starts over.
        Flush();
        ResetHeader();
    }
    // Rectangle 5, for example, starts at 32 + 16 × 5 = 112.
    const DWORD at = kHeaderBytes + kRectBytes * count_;
    PutI32(at, left);
    PutI32(at + 4, top);
    PutI32(at + 8, right);
    PutI32(at + 12, bottom);
    bound_.left = std::min(bound_.left, static_cast<LONG>(left));
    bound_.top = std::min(bound_.top, static_cast<LONG>(top));
    bound_.right = std::max(bound_.right, static_cast<LONG>(right));
    bound_.bottom = std::max(bound_.bottom, static_cast<LONG>(bottom));
    ++count_;
    if (trace_) ++trace_->rectangles;
    PutU32(8, count_);
    PutI32(16, bound_.left);
    PutI32(20, bound_.top);
    PutI32(24, bound_.right);
    PutI32(28, bound_.bottom);
    // Growing by 100, the first batch reaches 2000 after 19 reallocations. Later batches reuse
    // that block without growing.
    if (count_ >= kBatchLimit) {
        Flush();
        ResetHeader();
    }
}

void RegionBatch::Flush() {
    if (trace_) {
        ++trace_->flushes;
        if (count_ == 0) ++trace_->emptyFlushes;
    }
    // The whole block's size is passed; the header's count says how many rectangles are read.
    HRGN batch = ExtCreateRegion(nullptr, BlockBytes(capacity_), reinterpret_cast<const RGNDATA*>(bytes_));
    if (!batch) return; // that batch is lost; the rest still counts
    if (!result_) {
        result_ = batch;
        return;
    }
    CombineRgn(result_, result_, batch, RGN_OR);
    DeleteObject(batch);
}

HRGN RegionBatch::Finish() {
    // After a flush at exactly 2000 rectangles, this final flush has an empty batch.
    if (bytes_) Flush();
    HRGN r = result_;
    // Cleared so that the destructor does not delete the region the caller now owns.
    result_ = nullptr;
    return r;
}
