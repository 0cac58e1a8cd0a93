// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

namespace calc::platform {

/// Owns one open file descriptor of the Linux sources in this folder and closes it on
/// every path out.
class Descriptor {
  public:
    /// Takes `fd` over: an open descriptor, or a negative number for none.
    explicit Descriptor(int fd) : fd_(fd) {}
    /// Closes the descriptor, if any, ignoring errors.
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace calc::platform
