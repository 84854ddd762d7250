/*
 * Checks how text with markup tags is measured and cut by the number of characters a reader sees,
 * with tags costing nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"

namespace dig {
namespace {

TEST(Text, MarkupTagsAreNotCountedAsCharacters) {
    const struct {
        const char* text;
        int visible;
    } table[] = {
        {"Dig", 3},
        {"<b>Dig</b>", 3},
        {"<color=#ff0000>red</color> sand", 8},
        {"<size=20>Big</size>", 3},
        {"2 < 3", 5},       // a lone '<' is text
        {"<>", 2},          // no tag name
        {"<b", 2},          // never closed
        {"Gr\xc3\xbc\xc3\x9f" "e", 5}, // UTF-8: code points, not bytes
    };
    for (const auto& c : table) EXPECT_EQ(Text::countVisible(c.text), c.visible) << c.text;
    // With false the tags count too: 3 for the opening tag, 3 letters and 4 for the closing tag.
    EXPECT_EQ(Text::countVisible("<b>Dig</b>", false), 10);
}

// Count 3 includes the closing tag right behind the g, while count 4 ends before the next opening
// tag; a count beyond the 8 visible characters yields the whole string.
TEST(Text, PrefixStopsAfterCharactersAndTakesTheClosingTagsThatFollow) {
    const std::string s = "<b>Dig</b> <color=#ff0000>site</color>";
    const struct {
        int count;
        const char* prefix;
    } table[] = {
        {0, ""},
        {1, "<b>D"},
        {3, "<b>Dig</b>"},
        {4, "<b>Dig</b> "},
        {5, "<b>Dig</b> <color=#ff0000>s"},
        {8, "<b>Dig</b> <color=#ff0000>site</color>"},
        {20, "<b>Dig</b> <color=#ff0000>site</color>"},
    };
    for (const auto& c : table) EXPECT_EQ(s.substr(0, Text::prefixBytes(s, c.count)), c.prefix) << c.count;
}

} // namespace
} // namespace dig
