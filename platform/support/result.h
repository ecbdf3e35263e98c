// Result<T>: a value or an error message, for the platform's own functions.
// The Windows calls themselves return what Windows returns and keep the last-error value;
// inside the platform a failure carries a message that names what went wrong and where.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
    std::string message;
};

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    const std::string& error() const { return std::get<Error>(state_).message; }

  private:
    std::variant<T, Error> state_;
};

template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    bool failed_ = false;
};

inline Error Fail(std::string message) { return Error{std::move(message)}; }

} // namespace platform

// Propagates a failed Result from the current function.
#define SW_TRY(expr)                                                                               \
    do {                                                                                           \
        auto&& sw_try_result_ = (expr);                                                            \
        if (!sw_try_result_.ok()) return ::platform::Fail(sw_try_result_.error());                 \
    } while (0)
