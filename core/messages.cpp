// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/messages.h"

#include <algorithm>
#include <vector>

namespace magcirc {

namespace {

// Both counts are in UTF-8 characters, not bytes.
constexpr std::size_t kShownHead = 100;
constexpr std::size_t kShownTail = 60;

// UTF-8 continuation bytes have the top bits 10; every other byte begins a character.
bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::string ShownValue(std::string_view value, std::size_t whole)
{
    // Byte offsets where UTF-8 characters begin.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (StartsCharacter(value[i]))
            starts.push_back(i);
    // The value is cut only when it exceeds both `whole` and 160 characters, so any `whole` below
    // 160 acts as 160. With the default of 200, a value of 250 characters keeps its first 100 and
    // last 60.
    if (starts.size() <= std::max(whole, kShownHead + kShownTail))
        return std::string(value);
    // Cutting at character starts keeps every multibyte character whole.
    return std::string(value.substr(0, starts[kShownHead])) + "…" +
           std::string(value.substr(starts[starts.size() - kShownTail]));
}

std::string FillMessage(const MessageText& message,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> values)
{
    const std::string_view text = message.Text;
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // A '{' with no later '}' ends the scan, and the rest of the text is copied as it stands.
        if (close == std::string_view::npos)
            break;
        filled.append(text, at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* value = values.begin();
        // With a name given twice, the first value wins.
        while (value != values.end() && value->first != name)
            ++value;
        if (value != values.end()) {
            filled.append(value->second);
        } else {
            // A placeholder with no value is copied back with its braces.
            filled.append(text, open, close - open + 1);
        }
        // The scan resumes after the '}' in the message text, so an inserted value is never
        // searched for placeholders.
        at = close + 1;
    }
    filled.append(text.substr(at));
    return filled;
}

}  // namespace magcirc
