// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/messages.h"

#include <gtest/gtest.h>

namespace magcirc {
namespace {

// Each FillMessage call runs while the case array is being built; the loop only compares the
// stored results.
TEST(FillMessage, PutsEachValueInPlaceAndNothingElse)
{
    // A two-placeholder template; the values may arrive in any order.
    constexpr MessageText twoParts{"test", "«{file}»: {reason}."};
    const struct {
        const char* what;
        std::string filled;
        const char* expected;
    } cases[] = {
        {"no placeholder", FillMessage(messages::FileEmpty), "файл пуст"},
        {"one placeholder", FillMessage(messages::NotAFloat, {{"text", "1,2,3"}}),
         "'1,2,3' is not a valid floating point value"},
        {"an empty value", FillMessage(messages::NotAFloat, {{"text", ""}}), "'' is not a valid floating point value"},
        {"values in any order", FillMessage(twoParts, {{"reason", "r"}, {"file", "f"}}), "«f»: r."},
        // A typed text that looks like a placeholder is shown as typed.
        {"a value is never expanded", FillMessage(twoParts, {{"file", "{reason}"}, {"reason", "r"}}), "«{reason}»: r."},
        {"a placeholder without a value stays", FillMessage(twoParts, {{"file", "f"}}), "«f»: {reason}."},
        {"a brace that opens nothing", FillMessage(MessageText{"test", "a { b"}, {{"b", "x"}}), "a { b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filled, c.expected) << c.what;
}

TEST(FillMessage, FileMessagesNameTheFileBeforeTheReason)
{
    // The reason is filled first and then passed as the value of {reason}. Because values are
    // never expanded, it goes into the outer message unchanged.
    const std::string reason = FillMessage(messages::FileTooShort, {{"size", "12"}, {"record", "664"}});
    EXPECT_EQ(FillMessage(messages::LoadRefused, {{"file", "/tmp/a.kns"}, {"reason", reason}}),
              "Не удалось загрузить кривую намагничивания из файла «/tmp/a.kns»: файл слишком короткий: "
              "его длина — 12, а запись кривой занимает 664 байта.");
}

}  // namespace
}  // namespace magcirc
