// The program's handles of kernel objects: searches now, processes, snapshots and tokens as
// the rooms that own them add them. A handle is a small number (a multiple of 4, as on
// Windows) that is never given out twice, so that a handle used after its close is caught
// instead of reaching another object.
#pragma once

#include <memory>

#include "platform/win_types.h"

namespace platform {

class KernelObject {
  public:
    virtual ~KernelObject() = default;
    // False for objects with a close call of their own (a search: FindClose).
    virtual bool ClosedByCloseHandle() const { return true; }
};

win::HANDLE AddHandle(std::unique_ptr<KernelObject> object);
KernelObject* FindHandle(win::HANDLE handle);
template <typename T> T* HandleAs(win::HANDLE handle) {
    return dynamic_cast<T*>(FindHandle(handle));
}
// Destroys the object; false when the handle is not open.
bool RemoveHandle(win::HANDLE handle);
// How many handles are open (tests look for leaks with it).
std::size_t OpenHandleCount();

} // namespace platform
