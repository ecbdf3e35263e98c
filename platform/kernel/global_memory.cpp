#include "platform/kernel/global_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

struct Block {
    unsigned char* data = nullptr;
    std::size_t size = 0;
    int locks = 0;
    bool movable = false;
};

// Movable blocks are known by a handle number; fixed blocks by their address. Handle numbers
// are odd and never reused, so they cannot be taken for addresses or for a freed block.
struct Heap {
    std::unordered_map<std::uintptr_t, Block> blocks;
    std::uintptr_t nextHandle = 0x20001;
};
Heap& TheHeap() {
    static Heap heap;
    return heap;
}

// Windows hands out a usable block for a request of zero bytes too.
unsigned char* Allocate(std::size_t bytes, bool zero) {
    const std::size_t n = bytes == 0 ? 1 : bytes;
    return static_cast<unsigned char*>(zero ? std::calloc(n, 1) : std::malloc(n));
}

Block* Find(win::HGLOBAL mem) {
    auto& blocks = TheHeap().blocks;
    auto it = blocks.find(reinterpret_cast<std::uintptr_t>(mem));
    return it == blocks.end() ? nullptr : &it->second;
}

} // namespace

namespace win {

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    Heap& heap = TheHeap();
    Block block;
    block.data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!block.data) return nullptr;
    block.size = bytes;
    block.movable = (flags & GMEM_MOVEABLE) != 0;
    std::uintptr_t key = reinterpret_cast<std::uintptr_t>(block.data);
    if (block.movable) {
        key = heap.nextHandle;
        heap.nextHandle += 2;
    }
    heap.blocks.emplace(key, block);
    return reinterpret_cast<HGLOBAL>(key);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    Block* b = Find(mem);
    if (!b) return nullptr;
    if (flags & GMEM_MODIFY) return mem; // changing the block's kind: nothing to do here
    const bool mayMove = b->movable ? (b->locks == 0 || (flags & GMEM_MOVEABLE)) : (flags & GMEM_MOVEABLE);
    if (!mayMove) {
        if (bytes > b->size) return nullptr;
        b->size = bytes; // shrinks in place
        return mem;
    }
    unsigned char* data = Allocate(bytes, false);
    if (!data) return nullptr;
    std::memcpy(data, b->data, bytes < b->size ? bytes : b->size);
    if ((flags & GMEM_ZEROINIT) && bytes > b->size) std::memset(data + b->size, 0, bytes - b->size);
    Block moved = *b;
    std::free(b->data);
    moved.data = data;
    moved.size = bytes;
    if (moved.movable) {
        // Always a new place: a pointer kept from before the reallocation must not work by luck.
        *b = moved;
        return mem;
    }
    TheHeap().blocks.erase(reinterpret_cast<std::uintptr_t>(mem));
    TheHeap().blocks.emplace(reinterpret_cast<std::uintptr_t>(data), moved);
    return reinterpret_cast<HGLOBAL>(data);
}

LPVOID GlobalLock(HGLOBAL mem) {
    Block* b = Find(mem);
    if (!b) return nullptr;
    if (b->movable) ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* b = Find(mem);
    if (!b || !b->movable || b->locks == 0) return FALSE;
    return --b->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Block* b = Find(mem);
    if (!b) return mem;
    std::free(b->data);
    TheHeap().blocks.erase(reinterpret_cast<std::uintptr_t>(mem));
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    Block* b = Find(mem);
    return b ? b->size : 0;
}

} // namespace win
