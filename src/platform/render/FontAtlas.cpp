/*
 * Stores a baked font atlas in a binary file, loads it again and answers glyph and kerning lookups
 * from it. save() gathers the whole file in a Writer, and load() walks the bytes with a Reader in
 * exactly the same field order, so a change to one needs the same change in the other and a new
 * kVersion. Array index 0 is the regular face and 1 the bold one throughout. A file that fails any
 * check yields no atlas at all, only an error text.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace dig {

namespace {

// The baked file, all numbers little-endian as this machine writes them:
//   "DSFA", version, atlas size, bake size, padding, on-edge value, ascent, line height,
//   per face: glyph count, glyphs (code point, uv[4], offset[2], size[2], advance),
//   per face: kerning count, pairs (first, second, advance), then the atlas pixels.
constexpr char kMagic[4] = {'D', 'S', 'F', 'A'};
constexpr std::uint32_t kVersion = 1;
// Upper limit of 1,048,576 entries per table, so that a damaged count cannot make load() reserve a
// huge kerning table.
constexpr std::uint32_t kMaxEntries = 1u << 20;

class Writer {
public:
    // Appends the raw bytes of a value, so T must be a plain number or an array of them, without
    // pointers or padding. The vector overloads win over this template and write one component
    // after another.
    template <class T> void put(const T& v) {
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void put(const glm::vec2& v) { put(v.x), put(v.y); }
    void put(const glm::vec4& v) { put(v.x), put(v.y), put(v.z), put(v.w); }
    std::vector<char> bytes;
};

// Cursor over a byte buffer that it only refers to, so the buffer must outlive it. A read that
// does not fit returns false and leaves the cursor where it was; a vector read may have advanced
// past its first components by then.
class Reader {
public:
    explicit Reader(const std::vector<char>& bytes) : bytes_(bytes) {}
    template <class T> bool get(T& v) {
        // at_ never passes the end, so the subtraction cannot wrap around. Comparing at_ +
        // sizeof(T) with the size would lose that guarantee for the huge counts take() could be
        // given.
        if (bytes_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&v, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool get(glm::vec2& v) { return get(v.x) && get(v.y); }
    bool get(glm::vec4& v) { return get(v.x) && get(v.y) && get(v.z) && get(v.w); }
    bool take(std::vector<std::uint8_t>& out, size_t n) {
        if (bytes_.size() - at_ < n) return false;
        out.assign(bytes_.begin() + static_cast<ptrdiff_t>(at_), bytes_.begin() + static_cast<ptrdiff_t>(at_ + n));
        at_ += n;
        return true;
    }
    [[nodiscard]] bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::vector<char>& bytes_;
    size_t at_ = 0;
};

} // namespace

FontAtlas::~FontAtlas() = default;

std::filesystem::path FontAtlas::findFontFolder() {
    std::error_code ec;
    // Linux's link to the running program. For /opt/game/bin/app the candidates are
    // /opt/game/bin/fonts, /opt/game/fonts and /opt/game/share/digsite/fonts, followed by the
    // fixed system folder. If the link cannot be resolved, only the fixed folder is tried.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "fonts");
        candidates.push_back(exe.parent_path().parent_path() / "fonts");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "digsite" / "fonts");
    }
    candidates.emplace_back("/usr/share/digsite/fonts");
    for (const auto& c : candidates)
        if (std::filesystem::exists(c / kBakedFile, ec)) return c;
    // Nothing was found, but the caller still gets a path, which load() can then name in its
    // error.
    return candidates.back();
}

bool FontAtlas::save(const std::filesystem::path& file, std::string& error) const {
    Writer w;
    w.bytes.insert(w.bytes.end(), std::begin(kMagic), std::end(kMagic));
    w.put(kVersion);
    w.put(static_cast<std::int32_t>(kAtlasSize));
    w.put(kBakeSize);
    w.put(static_cast<std::int32_t>(kPadding));
    w.put(static_cast<std::int32_t>(kOnEdge));
    w.put(ascent_);
    w.put(lineHeight_);
    for (const auto& table : glyphs_) {
        // Sorted, so that the same fonts always give the same file.
        std::vector<std::uint32_t> order;
        for (const auto& [cp, g] : table) order.push_back(cp);
        std::sort(order.begin(), order.end());
        w.put(static_cast<std::uint32_t>(order.size()));
        for (std::uint32_t cp : order) {
            const Glyph& g = table.at(cp);
            w.put(cp);
            w.put(g.uv);
            w.put(g.offset);
            w.put(g.size);
            w.put(g.advance);
        }
    }
    for (const auto& table : kerning_) {
        std::vector<std::pair<std::uint64_t, float>> pairs(table.begin(), table.end());
        // Keys are unique within a table, so sorting by key alone settles the order: by first
        // letter, then by second, because the first sits in the high half.
        std::sort(pairs.begin(), pairs.end());
        w.put(static_cast<std::uint32_t>(pairs.size()));
        for (const auto& [key, k] : pairs) {
            w.put(static_cast<std::uint32_t>(key >> 32));
            w.put(static_cast<std::uint32_t>(key & 0xffffffffu));
            w.put(k);
        }
    }
    // No count is written before the pixels, since load() derives it from kAtlasSize.
    w.bytes.insert(w.bytes.end(), pixels_.begin(), pixels_.end());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(w.bytes.data(), static_cast<std::streamsize>(w.bytes.size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::unique_ptr<FontAtlas> FontAtlas::load(const std::filesystem::path& baked, std::string& error) {
    std::ifstream in(baked, std::ios::binary);
    if (!in) {
        error = "cannot read the font atlas " + baked.string();
        return nullptr;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto refuse = [&](const std::string& why) {
        error = "unusable font atlas " + baked.string() + ": " + why;
        return nullptr;
    };
    // The size test must come first, or the comparison would read past the end of a short file.
    if (bytes.size() < sizeof(kMagic) || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return refuse("not a font atlas");
    Reader r(bytes);
    // The magic is already checked; reading it again just moves the reader past it.
    char magic[4];
    std::uint32_t version = 0;
    std::int32_t size = 0, padding = 0, onEdge = 0;
    float bakeSize = 0.0f;
    // The constructor is private, which rules out std::make_unique. Every refusal below drops this
    // half-filled atlas.
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    if (!r.get(magic) || !r.get(version) || !r.get(size) || !r.get(bakeSize) || !r.get(padding) ||
        !r.get(onEdge) || !r.get(atlas->ascent_) || !r.get(atlas->lineHeight_))
        return refuse("cut short");
    // Texture coordinates, glyph sizes and distance values only make sense with the constants they
    // were baked with. Comparing the floats exactly is fine because save() stores the same bits.
    if (version != kVersion || size != kAtlasSize || bakeSize != kBakeSize || padding != kPadding ||
        onEdge != kOnEdge)
        return refuse("baked for another layout (build it again)");
    for (auto& table : atlas->glyphs_) {
        std::uint32_t count = 0;
        if (!r.get(count) || count > kMaxEntries) return refuse("bad glyph count");
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t cp = 0;
            Glyph g;
            if (!r.get(cp) || !r.get(g.uv) || !r.get(g.offset) || !r.get(g.size) || !r.get(g.advance))
                return refuse("cut short");
            // If a code point occurs twice, the first entry stays.
            table.emplace(cp, g);
        }
        // glyph() falls back to '?' with at(), which throws when the entry is absent, so both
        // faces must have it.
        if (!table.count('?')) return refuse("no '?' glyph");
    }
    for (auto& table : atlas->kerning_) {
        std::uint32_t count = 0;
        if (!r.get(count) || count > kMaxEntries) return refuse("bad kerning count");
        table.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t a = 0, b = 0;
            float k = 0.0f;
            if (!r.get(a) || !r.get(b) || !r.get(k)) return refuse("cut short");
            table.emplace(pairKey(a, b), k);
        }
    }
    // 1024 × 1024 pixels at one byte each, 1,048,576 bytes.
    if (!r.take(atlas->pixels_, static_cast<size_t>(kAtlasSize) * kAtlasSize)) return refuse("cut short");
    if (!r.atEnd()) return refuse("extra bytes at the end");
    return atlas;
}

// The reference points into the atlas and lasts only as long as the atlas does.
const Glyph& FontAtlas::glyph(std::uint32_t cp, bool bold) const {
    const auto& table = glyphs_[bold ? 1 : 0];
    auto it = table.find(cp);
    if (it != table.end()) return it->second;
    return table.at('?');
}

bool FontAtlas::has(std::uint32_t cp, bool bold) const { return glyphs_[bold ? 1 : 0].count(cp) > 0; }

float FontAtlas::kerning(std::uint32_t a, std::uint32_t b, bool bold) const {
    const auto& table = kerning_[bold ? 1 : 0];
    // The order of the letters matters: 'A' then 'V' is a different key from 'V' then 'A'.
    const auto it = table.find(pairKey(a, b));
    return it != table.end() ? it->second : 0.0f;
}

} // namespace dig
