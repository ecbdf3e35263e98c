// An open run-time file descriptor as a FileView: the program's way of reading a file.
#pragma once

#include "engine/file_view.h"

namespace engine {

class CrtFileView final : public FileView {
  public:
    explicit CrtFileView(int fd) : fd_(fd) {}
    std::int32_t Seek(std::int32_t offset) override;
    std::int32_t Read(void* buffer, std::uint32_t count) override;
    std::int32_t Length() override;

  private:
    int fd_;
};

} // namespace engine
