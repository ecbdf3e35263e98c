// The rectangles of a region under construction, kept in the Windows region-data layout
// (a 32-byte header followed by 16-byte rectangles) in a movable global memory block that
// grows by 100 rectangles at a time and is reused from batch to batch. Every 2000 rectangles
// the batch becomes a region, merged into the result with RGN_OR.
#pragma once

#include "platform/kernel/global_memory.h"
#include "platform/user/win_user.h"

// What a region build did, for tests and measurements.
struct RegionBuildTrace {
    int rectangles = 0;      // rectangles added, one per run of inside pixels in a row
    int flushes = 0;         // batches turned into regions (the last one included)
    int emptyFlushes = 0;    // of them, batches without a rectangle
    int reallocations = 0;   // times the block grew
    win::DWORD capacity = 0; // rectangles the block holds at the end
};

class RegionBatch {
  public:
    static constexpr win::DWORD kHeaderBytes = 32;
    static constexpr win::DWORD kRectBytes = 16;
    static constexpr win::DWORD kGrowth = 100;     // rectangles added when the block is full
    static constexpr win::DWORD kBatchLimit = 2000; // rectangles per region made at once

    explicit RegionBatch(RegionBuildTrace* trace = nullptr);
    ~RegionBatch();
    RegionBatch(const RegionBatch&) = delete;
    RegionBatch& operator=(const RegionBatch&) = delete;

    // False when the block could not be allocated.
    bool ok() const { return bytes_ != nullptr; }
    // Adds the rectangle (growing the block when full); a full batch is flushed at once.
    void Add(int left, int top, int right, int bottom);
    // Flushes the batch once more, whatever it holds (an empty batch adds an empty region),
    // and hands the result to the caller: null when no region was ever made.
    win::HRGN Finish();

  private:
    void Flush();
    void ResetHeader();
    bool Grow();
    void PutU32(win::DWORD offset, win::DWORD value);
    void PutI32(win::DWORD offset, int value) { PutU32(offset, static_cast<win::DWORD>(value)); }

    win::HGLOBAL block_ = nullptr;
    unsigned char* bytes_ = nullptr; // the locked block
    win::DWORD capacity_ = kGrowth;
    win::DWORD count_ = 0;
    win::RECT bound_{};
    win::HRGN result_ = nullptr;
    RegionBuildTrace* trace_;
};
