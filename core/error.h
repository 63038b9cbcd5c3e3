// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one exception type of the program: it carries the exact message text
// that the application's error report shows to the user (core/messages.h).
#include <stdexcept>
#include <string>

namespace magcirc {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace magcirc
