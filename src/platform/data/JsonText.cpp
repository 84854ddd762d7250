/*
 * Turns JSON text into a tree in one forward pass, with a single cursor, at_, shared by all the
 * reading methods. value looks at one character and hands over to the matching method; object and
 * array call value again for what they contain. The first problem is stored in problem_ and false
 * is passed straight up, leaving the cursor and the stack of open containers as they were at that
 * moment. parseJsonText then builds the LoadError from them, so pointer() has to be asked after
 * parse has failed and while the tree still exists.
 */
#include "platform/data/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data/QuotedText.h"
#include "platform/data/SceneLoader.h"

namespace dig {

std::string escapePointerSegment(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // Going character by character means the "~" of an inserted "~1" is never escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

namespace {

using json = nlohmann::json;

// A strict JSON reader (RFC 8259) that builds nlohmann's tree directly. It refuses what nlohmann's own parser
// refuses, and also a key repeated within one object (the library would keep the last one silently) and
// nesting deeper than maxJsonDepth, so nothing later recurses over hostile nesting. It reads about twice as
// fast as the library's lexer, which matters for big scenes.
class StrictParser {
public:
    // Keeps pointers into the text without copying it, so the text must outlive the parser.
    explicit StrictParser(std::string_view text)
        : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {}

    bool parse(json& root) {
        // A byte order mark is allowed at the start, as nlohmann allows it.
        if (end_ - at_ >= 3 && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3;
        skipSpace();
        if (!value(root)) return false;
        skipSpace();
        // One value is all a text may hold: "1 2" stops at the 2.
        if (at_ != end_) return fail("end of input");
        return true;
    }

    [[nodiscard]] const std::string& problem() const { return problem_; }

    /// Pointer to where the reader stopped: the keys and indices of every open container (the innermost
    /// array's index is left out).
    [[nodiscard]] std::string pointer() const {
        // For {"a":[10,{"b":x}]} the levels at x are key a, an array with count 2, and key b,
        // which gives "/a/1/b". For {"a":[1,x]} the array is innermost, so the result is just
        // "/a".
        std::string p;
        for (const Level& l : levels_) {
            if (l.array) {
                if (&l != &levels_.back() && l.count > 0) p += "/" + std::to_string(l.count - 1);
            } else if (l.key) {
                p += "/" + escapePointerSegment(*l.key);
            }
        }
        return p;
    }

private:
    struct Level {
        bool array = false;
        size_t count = 0;                  ///< elements begun (arrays)
        // Points at the key stored in the tree's map, whose entries stay put as others are added.
        // It is null between members.
        const std::string* key = nullptr;  ///< key of the member being read (objects)
    };

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // "valid JSON (line L, column C: unexpected X; expected Y)", like the library's own message.
    bool fail(const std::string& expected) {
        size_t line = 1, column = 0;
        for (const char* p = begin_; p < at_; ++p) {
            if (*p == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        std::string found = "end of input";
        if (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            // Bytes outside printable ASCII are shown as numbers, so half a UTF-8 sequence never
            // gets into the message.
            found = c >= 0x20 && c < 0x7F ? "'" + std::string(1, *at_) + "'" : "byte " + std::to_string(c);
        }
        problem_ = "valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column + 1) +
                   ": unexpected " + found + "; expected " + expected + ")";
        // Returning false lets callers write "return fail(...)" and end the read in one step.
        return false;
    }

    bool value(json& out) {
        // Callers skip white space first, so the cursor is on the first character of the value or
        // at the end.
        if (at_ == end_) return fail("a value");
        switch (*at_) {
        case '{': return object(out);
        case '[': return array(out);
        case '"': {
            std::string s;
            if (!string(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't': return literal("true", out, json(true));
        case 'f': return literal("false", out, json(false));
        case 'n': return literal("null", out, json(nullptr));
        // Whatever starts no other kind of value goes to number, which reports "a value" expected
        // if it is not a number either.
        default: return number(out);
        }
    }

    bool literal(std::string_view word, json& out, json v) {
        for (char c : word) {
            // The cursor stops at the first character that differs, so "trux" is reported at the
            // x. For "truex" the word matches and the caller then refuses the x.
            if (at_ == end_ || *at_ != c) return fail("the literal " + std::string(word));
            ++at_;
        }
        out = std::move(v);
        return true;
    }

    bool open() {
        // Tested before the caller pushes its level, so 256 containers may be open and the next is
        // refused. This also bounds how deep value, object and array recurse.
        if (levels_.size() >= maxJsonDepth) {
            problem_ = "at most " + std::to_string(maxJsonDepth) + " levels of nesting";
            return false;
        }
        return true;
    }

    bool object(json& out) {
        if (!open()) return false;
        ++at_;
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        levels_.push_back({false, 0, nullptr});
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return close();
        }
        for (;;) {
            // Also reached after a comma, so a trailing comma as in {"a":1,} is refused here.
            if (at_ == end_ || *at_ != '"') return fail("a key (string)");
            std::string k;
            if (!string(k)) return false;
            // The member goes in as null and its value is then read straight into place, which
            // saves a move and gives the level a lasting key to point at.
            auto [it, inserted] = members.emplace(std::move(k), nullptr);
            // Set before the test for a repeat, so that for {"a":1,"a":2} the pointer names "/a".
            levels_.back().key = &it->first;
            if (!inserted) {
                problem_ = "each key once in an object (" + quoteText(it->first) + " repeats)";
                return false;
            }
            skipSpace();
            if (at_ == end_ || *at_ != ':') return fail("':' after the key");
            ++at_;
            skipSpace();
            if (!value(it->second)) return false;
            // Once the value is complete, a missing comma or brace is a problem of the object, so
            // the pointer must no longer name the member.
            levels_.back().key = nullptr;
            skipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                skipSpace();
                continue;
            }
            if (at_ != end_ && *at_ == '}') {
                ++at_;
                return close();
            }
            return fail("',' or '}'");
        }
    }

    bool array(json& out) {
        if (!open()) return false;
        ++at_;
        out = json::array();
        auto& elements = out.get_ref<json::array_t&>();
        levels_.push_back({true, 0, nullptr});
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return close();
        }
        for (;;) {
            // Raised before the element is read, so containers inside it see its index as count -
            // 1.
            ++levels_.back().count;
            // The reference to the new element stays valid because this array does not grow again
            // until value returns. After a trailing comma, value meets the "]" and fails.
            if (!value(elements.emplace_back())) return false;
            skipSpace();
            if (at_ != end_ && *at_ == ',') {
                ++at_;
                skipSpace();
                continue;
            }
            if (at_ != end_ && *at_ == ']') {
                ++at_;
                return close();
            }
            return fail("',' or ']'");
        }
    }

    bool close() {
        // Reached on success only. After a failure the levels stay on the stack, because pointer()
        // needs them.
        levels_.pop_back();
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool number(json& out) {
        // The grammar is checked by hand before any conversion, since the library functions also
        // take forms JSON forbids, such as "1." or "inf".
        const char* first = at_;
        const char* p = at_;
        const bool negative = p != end_ && *p == '-';
        if (negative) ++p;
        if (p == end_ || !isDigit(*p)) {
            at_ = p;
            return fail(negative ? "a digit" : "a value");
        }
        // A leading zero stands alone: for "012" the number ends after the 0 and the caller
        // refuses the 1.
        if (*p == '0') {
            ++p;
        } else {
            while (p != end_ && isDigit(*p)) ++p;
        }
        bool integer = true;
        if (p != end_ && *p == '.') {
            integer = false;
            ++p;
            if (p == end_ || !isDigit(*p)) {
                at_ = p;
                return fail("a digit after '.'");
            }
            while (p != end_ && isDigit(*p)) ++p;
        }
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            integer = false;
            ++p;
            if (p != end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || !isDigit(*p)) {
                at_ = p;
                return fail("a digit in the exponent");
            }
            while (p != end_ && isDigit(*p)) ++p;
        }
        at_ = p;
        // Integers keep their kind as nlohmann keeps it: negative ones signed, others unsigned; an integer
        // too big for 64 bits becomes a float.
        if (integer) {
            // When the digits don't fit, from_chars reports it and control goes on to the double
            // below, so 18446744073709551616 becomes about 1.8e19.
            if (negative) {
                std::int64_t v = 0;
                if (auto r = std::from_chars(first, p, v); r.ec == std::errc() && r.ptr == p) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (auto r = std::from_chars(first, p, v); r.ec == std::errc() && r.ptr == p) {
                    out = v;
                    return true;
                }
            }
        }
        double v = 0.0;
#if defined(__cpp_lib_to_chars)
        const auto r = std::from_chars(first, p, v);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small rounds to zero or a denormal, as strtod gives it; too big is refused below.
            const std::string copy(first, p);
            // strtod needs a terminating null, which a view into the text doesn't have; hence the
            // copy.
            v = std::strtod(copy.c_str(), nullptr);
        } else if (r.ec != std::errc() || r.ptr != p) {
            at_ = first;
            return fail("a number");
        }
#else
        // The browser build's C++ library reads only integers with from_chars.
        const std::string copy(first, p);
        char* stop = nullptr;
        v = std::strtod(copy.c_str(), &stop);
        // strtod uses the decimal point of the current locale and may stop early. Checking that it
        // reached the end keeps part of a number from being taken for the whole.
        if (stop != copy.c_str() + copy.size()) {
            at_ = first;
            return fail("a number");
        }
#endif
        if (!std::isfinite(v)) {
            // Back to the first digit or sign, so the message points at the number and not past
            // it.
            at_ = first;
            return fail("a number within double range");
        }
        out = v;
        return true;
    }

    static bool continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return c >= low && c <= high;
    }

    // Four hex digits after "\u".
    bool hex4(std::uint32_t& v) {
        // Each digit shifts the earlier ones up four bits: "00E9" gives 0, 0, 0xE and then 0xE9.
        // The cursor stays on a digit that doesn't fit.
        v = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            if (at_ == end_) return fail("four hex digits after \\u");
            const char c = *at_;
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return fail("four hex digits after \\u");
        }
        return true;
    }

    static void appendUtf8(std::string& out, std::uint32_t cp) {
        // The caller must have ruled out lone surrogates. U+00E9 takes the second branch: 0xC0 | 3
        // and 0x80 | 0x29 give the bytes C3 A9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool escape(std::string& out) {
        ++at_; // the backslash
        if (at_ == end_) return fail("an escape character");
        const char c = *at_++;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        // Steps back onto the character, so the message shows the one that was refused.
        default: --at_; return fail("an escape character (\" \\ / b f n r t u)");
        }
        std::uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a high surrogate before a low one");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The length is tested first, so nothing past the end of the text is read.
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return fail("a low surrogate after a high one");
            at_ += 2;
            std::uint32_t low = 0;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail("a low surrogate after a high one");
            // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600; the highest pair gives 0x10FFFF.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
    }

    // One UTF-8 sequence of two or more bytes, well-formed (no overlong forms, no surrogates, up to U+10FFFF).
    bool multiByte(std::string& out) {
        const auto* p = reinterpret_cast<const unsigned char*>(at_);
        const auto left = static_cast<size_t>(end_ - at_);
        const unsigned char c = p[0];
        size_t n = 0;
        bool ok = false;
        // Lead bytes C0 and C1 could start only overlong forms, and F5 upwards would pass
        // U+10FFFF. These and stray continuation bytes match no branch, so ok stays false.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            ok = left >= 2 && continuation(p[1]);
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            // After E0 a second byte below A0 would be overlong; after ED one above 9F would
            // encode a surrogate.
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
            ok = left >= 3 && continuation(p[1], low, high) && continuation(p[2]);
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
            // U+10FFFF.
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
            ok = left >= 4 && continuation(p[1], low, high) && continuation(p[2]) && continuation(p[3]);
        }
        if (!ok) return fail("well-formed UTF-8 in a string");
        out.append(at_, n);
        at_ += n;
        return true;
    }

    bool string(std::string& out) {
        // The cursor must be on the opening quote. Text is appended to out, so callers pass an
        // empty string.
        ++at_; // the opening quote
        for (;;) {
            // Plain printable ASCII in one go.
            const char* run = at_;
            // The run ends at a byte that needs a decision: a quote, a backslash, a control
            // character or the start of a multi-byte sequence. After an escape or a sequence the
            // loop starts a new run.
            while (at_ != end_) {
                const auto c = static_cast<unsigned char>(*at_);
                if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
                ++at_;
            }
            out.append(run, at_);
            if (at_ == end_) return fail("'\"' to end the string");
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (c < 0x20) {
                return fail("a character escaped in a string (control characters must be)");
            } else if (!multiByte(out)) {
                return false;
            }
        }
    }

    const char* begin_;
    const char* at_;
    const char* end_;
    std::vector<Level> levels_;
    std::string problem_;
};

} // namespace

json parseJsonText(std::string_view text, const std::string& file) {
    json root;
    StrictParser parser(text);
    // Empty text also ends up here, as a value is required.
    if (!parser.parse(root)) throw LoadError(file, parser.pointer(), parser.problem());
    return root;
}

} // namespace dig
