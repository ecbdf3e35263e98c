// A file of the host as a FileView, for the maintainer's tool (which, unlike the program, works
// on host paths). Offsets and lengths follow the run-time's 32-bit rules.
#pragma once

#include <cstdio>
#include <string>

#include "engine/file_view.h"

namespace sigtool {

class HostFileView final : public engine::FileView {
  public:
    explicit HostFileView(const std::string& path);
    ~HostFileView() override;
    HostFileView(const HostFileView&) = delete;
    HostFileView& operator=(const HostFileView&) = delete;

    bool is_open() const { return file_ != nullptr; }
    std::int32_t Seek(std::int32_t offset) override;
    std::int32_t Read(void* buffer, std::uint32_t count) override;
    std::int32_t Length() override;

  private:
    std::FILE* file_;
    long position_ = 0;
};

} // namespace sigtool
