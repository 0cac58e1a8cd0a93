// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace calc::platform {

/// Owns one open file descriptor of the Linux sources in this folder and closes it on
/// every path out.
class Descriptor {
  public:
    /// Takes the descriptor over.
    /// @param fd an open descriptor, or a negative number for none
    explicit Descriptor(int fd) : fd_(fd) {}
    /// Closes the descriptor, if any, ignoring errors.
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    /// The descriptor.
    /// @return the descriptor given, or -1 after `close`
    int get() const { return fd_; }

    /// Closes now, reporting the error that a deferred write may only show here.
    /// @return no error, or the system's error from close()
    std::error_code close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) == 0) return {};
        return {errno, std::generic_category()};
    }

  private:
    int fd_;
};

}  // namespace calc::platform
