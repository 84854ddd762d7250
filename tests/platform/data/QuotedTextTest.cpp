/*
 * Checks that text taken from data files can go into an error message without breaking it.
 * quoteText and printablePointer are tested directly first: both escape control characters and cut
 * long text, one for a whole string, the other for each segment of a pointer. Scenes with awkward
 * type names and keys are then loaded, to see that the resulting LoadError message keeps to those
 * rules.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/data/QuotedText.h"
#include "platform/data/SceneLoader.h"
#include "support/TestRuntime.h"

namespace dig {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

struct Quoting {
    const char* name;
    std::string text;
    std::string quoted;
};

class QuoteText : public ::testing::TestWithParam<Quoting> {};

TEST_P(QuoteText, EscapesAndCuts) {
    EXPECT_EQ(quoteText(GetParam().text), GetParam().quoted);
}

const std::string eighty(80, 'a');

// The first escape case gives its length of 8, since a plain literal would end at the NUL. The
// limit is 80 bytes: 83 bytes keep the first 80, and the dots go inside the closing quote. In the
// last case 79 + 2 makes 81 bytes, so only 79 are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteText,
    ::testing::Values(Quoting{"Plain", "crate", "\"crate\""},
                      Quoting{"NulNewlineTabAndEscape", std::string("a\0b\nc\td\x1b", 8),
                              "\"a\\u0000b\\nc\\td\\u001b\""},
                      Quoting{"QuotesAndBackslashes", "say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
                      Quoting{"EightyBytesStayWhole", eighty, '"' + eighty + '"'},
                      Quoting{"LongerIsCut", eighty + "bcd", '"' + eighty + "...\""},
                      // "é" is two bytes: the cut falls before it, not in its middle.
                      Quoting{"CutKeepsWholeCharacters", std::string(79, 'a') + "\xc3\xa9",
                              '"' + std::string(79, 'a') + "...\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Cutting by segment keeps the index after a long key: 200 k's shrink to 80 and dots, and /3 still
// follows.
TEST(PrintablePointer, EscapesAndCutsEachSegmentAndKeepsTheRest) {
    EXPECT_EQ(printablePointer("/objects/0/a\nb"), "/objects/0/a\\nb");
    EXPECT_EQ(printablePointer("/objects/" + std::string(200, 'k') + "/3"),
              "/objects/" + std::string(80, 'k') + ".../3");
    EXPECT_EQ(printablePointer(""), "");
}

// A load error made from hostile data is one printable line that ends in its pointer.
struct HostileString {
    const char* name;
    std::string json; // a JSON string literal, quotes included
};

class HostileLoadMessage : public ::testing::TestWithParam<HostileString> {};

// The literal is pasted into the scene unchanged, so the JSON reader decodes its escapes and the
// type name really holds a NUL or a newline.
TEST_P(HostileLoadMessage, IsOneShortLineWithItsPointer) {
    test::TestRuntime t;
    const std::string scene =
        R"({"objects": [{"name": "A", "components": [{"type": )" + GetParam().json + "}]}]}";
    try {
        t.loadJson(scene);
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_THAT(what, EndsWith(" at /objects/0/components/0/type"));
        EXPECT_THAT(what, HasSubstr("a registered component type"));
        // Holds for the name of 1 << 20 bytes as well, so the message cannot grow with the data.
        EXPECT_LT(what.size(), 400u);
        // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
        // control characters.
        EXPECT_TRUE(std::none_of(what.begin(), what.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20;
        })) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(SceneLoader, HostileLoadMessage,
                         ::testing::Values(HostileString{"Nul", R"("Crane\u0000Hook")"},
                                           HostileString{"Newline", R"("Crane\nHook")"},
                                           HostileString{"OneMebibyte",
                                                         '"' + std::string(1 << 20, 'x') + '"'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the newline is in a key, so it reaches the message through the pointer, not through a
// quoted value.
TEST(HostileLoadMessage, RepeatedKeyWithANewlineKeepsThePointerOnOneLine) {
    test::TestRuntime t;
    try {
        t.loadJson(R"({"objects": [{"name": "A", "a\nb": 1, "a\nb": 2}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_THAT(std::string(e.what()), EndsWith(" at /objects/0/a\\nb")) << e.what();
    }
}

} // namespace
} // namespace dig
