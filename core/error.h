#pragma once
// The one exception type of the program: it carries the exact message text
// that the application's error report shows to the user.
#include <stdexcept>
#include <string>

namespace magcirc {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr const char* kFloatingPointOverflow = "Floating point overflow";
inline constexpr const char* kInvalidFloatingPointOperation = "Invalid floating point operation";

}  // namespace magcirc
