/*
 * Holds parseJsonText to nlohmann's parser as the reference. Texts that nlohmann accepts must give
 * the same tree, compared node by node, and texts it refuses must throw a LoadError with the file,
 * the pointer and the position. Each table entry is first put to json::accept, so a mistake in the
 * table shows up as such and not as a reader fault. The last test pins down the exact line, column
 * and wording.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"

namespace dig {
namespace {

using json = nlohmann::json;

// Same values and the same kinds all the way down (nlohmann's == takes 1, 1u and 1.0 as equal).
void expectSameTree(const json& ours, const json& theirs, const std::string& at = "") {
    // The kind is compared first because the branches below look only at ours. ASSERT returns from
    // this call alone, so after a mismatch the callers go on with the sibling nodes.
    ASSERT_EQ(ours.type(), theirs.type()) << "at '" << at << "'";
    if (ours.is_object()) {
        // Equal sizes plus every key of theirs being found in ours means the key sets are the
        // same, so the loop need not run the other way.
        ASSERT_EQ(ours.size(), theirs.size()) << at;
        for (auto it = theirs.begin(); it != theirs.end(); ++it) {
            ASSERT_TRUE(ours.contains(it.key())) << at << "/" << it.key();
            expectSameTree(ours[it.key()], *it, at + "/" + it.key());
        }
    } else if (ours.is_array()) {
        ASSERT_EQ(ours.size(), theirs.size()) << at;
        for (size_t i = 0; i < ours.size(); ++i) expectSameTree(ours[i], theirs[i], at + "/" + std::to_string(i));
    } else if (ours.is_number_float()) {
        EXPECT_EQ(ours.get<double>(), theirs.get<double>()) << at; // bit for bit, not nearly
    } else {
        EXPECT_EQ(ours, theirs) << at;
    }
}

// Our reader must give exactly nlohmann's tree for everything nlohmann takes...
TEST(JsonText, ReadsWhatNlohmannReadsIntoTheSameTree) {
    // The integers sit on the edges of the 64-bit types: 18446744073709551615 still fits unsigned,
    // while one more turns into a float. 1e-400 is accepted because it underflows to zero, whereas
    // 1e400 is among the refused texts below.
    for (const char* text : {
             R"({"name": "A", "objects": []})",
             "  \n\t\r[1, -1, 0, -0, 18446744073709551615, -9223372036854775808]  ",
             "[18446744073709551616, -9223372036854775809, 1e30, 123456789012345678901234567890]",
             "[0.5, -0.0, 1e3, 1E-3, 2.5e+2, 0.1, 3.141592653589793, 1.7976931348623157e308, 5e-324, 1e-400]",
             R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac\ud83d\ude00", "é€😀", "a\u0000b"])",
             R"({"a": {"b": {"c": [true, false, null, {}, [], [[]]]}}, "a/b": 1, "~": 2})",
             "\xEF\xBB\xBF{\"bom\": true}",
             "\"just a string\"",
             "42",
         }) {
        const std::string s(text);
        SCOPED_TRACE(s);
        ASSERT_TRUE(json::accept(s)) << "the case itself is not valid JSON";
        expectSameTree(parseJsonText(s, "t.json"), json::parse(s));
    }
}

// ... and refuse everything it refuses, naming where it stopped.
TEST(JsonText, RefusesWhatNlohmannRefuses) {
    // The pointer names the value being read when parsing stopped. After the comma in {"a": 1,} no
    // new key has been read, so it is the object itself; in {"a" 1} the key is known, so it is /a.
    // A fault between array elements names the array, not an index. The text is a std::string
    // because the last case holds a real NUL byte and needs its length of 7 given.
    const struct {
        std::string text;
        std::string pointer;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"{", ""},
        {R"({"a": 1,})", ""},
        {R"({"a": [1, 2,]})", "/a"},
        {R"({"objects": [{"name": "A",}]})", "/objects/0"},
        {R"({"a" 1})", "/a"},
        {R"({a: 1})", ""},
        {R"({"a": 1 "b": 2})", ""},
        {"[1 2]", ""},
        {"[1]]", ""},
        {"tru", ""},
        {R"({"a": nul})", "/a"},
        {"01", ""},
        {"1.", ""},
        {".5", ""},
        {"+1", ""},
        {"-", ""},
        {"1e", ""},
        {"1e+", ""},
        {"NaN", ""},
        {"Infinity", ""},
        {"1e400", ""},
        {"-1e400", ""},
        {"[1, 2] x", ""},
        {"\"open", ""},
        {"\"tab\there\"", ""},
        {"\"line\nbreak\"", ""},
        {R"("\x")", ""},
        {R"("\u12")", ""},
        {R"("\u12G4")", ""},
        {R"("\ud83d")", ""},
        {R"("\ud83d\u0041")", ""},
        {R"("\ude00")", ""},
        {"\"\xC0\xAF\"", ""},          // overlong '/'
        {"\"\xED\xA0\x80\"", ""},      // a surrogate in UTF-8
        {"\"\xF4\x90\x80\x80\"", ""},  // past U+10FFFF
        {"\"\xE2\x82\"", ""},          // cut short
        {"\"\x80\"", ""},              // a lone continuation byte
        {"\"\xFF\"", ""},
        {"\xEF\xBB{}", ""},            // half a byte order mark
        {"// comment\n{}", ""},
        {"{'a': 1}", ""},
        {std::string("[1,\0 2]", 7), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_FALSE(json::accept(c.text)) << "the case itself is valid JSON";
        try {
            (void)parseJsonText(c.text, "t.json");
            // ADD_FAILURE does not leave the test, so the remaining cases still run when one text
            // is wrongly read.
            ADD_FAILURE() << "read";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "t.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            // rfind with position 0 can match only at the very start, so this checks the prefix.
            EXPECT_EQ(e.expected().rfind("valid JSON (line ", 0), 0u) << e.expected();
        }
    }
}

// Lines and columns count from 1. The third line is three spaces, then 2 in column 4, a space, and
// the stray 3 in column 6. The reader is inside the array of "a" at that point, hence the pointer
// /a.
TEST(JsonText, NamesTheLineAndColumn) {
    try {
        (void)parseJsonText("{\n  \"a\": [1,\n   2 3]}", "t.json");
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_EQ(e.pointer(), "/a");
        EXPECT_NE(e.expected().find("line 3, column 6: unexpected '3'; expected ',' or ']'"), std::string::npos)
            << e.expected();
    }
}

} // namespace
} // namespace dig
