// The baked sprite sheet: painted by the sheet tool at build time, read by the game at start.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/render/SpritePainter.h"
#include "platform/render/SpriteSheet.h"

namespace dig {

namespace {

// The file, numbers little-endian as this machine writes them:
//   "DSSS", version, cell size, width, height, icon count,
//   per icon: name length, name, picture count, per picture its atlas rectangle (u0, v0, u1, v1),
//   then the atlas pixels (RGBA, rows from the top).
constexpr char kMagic[4] = {'D', 'S', 'S', 'S'};
// load accepts this exact number only, so raise it whenever the layout written by save changes.
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxIcons = 1u << 16;
constexpr std::uint32_t kMaxName = 256;
constexpr std::uint32_t kMaxFrames = 64;
// With both sides at this limit the pixels take 16384 * 16384 * 4 = 2^30 bytes, which fits size_t
// even at 32 bits.
constexpr std::int32_t kMaxSide = 16384;

void put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
// Copies the value's bytes as they lie in memory, so pass plain numbers; save casts its integers
// to fix their width in the file.
template <class T> void put(std::string& out, const T& v) { put(out, &v, sizeof(T)); }

// Reads forward through a byte string it does not own, so the string must outlive it. A get that
// asks for more than is left returns false and changes neither the target nor the position.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool get(void* p, size_t n) {
        // at_ never passes the end, so this subtraction cannot wrap, whereas at_ + n could
        // overflow for a huge n.
        if (bytes_.size() - at_ < n) return false;
        std::memcpy(p, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <class T> bool get(T& v) { return get(&v, sizeof(T)); }
    [[nodiscard]] size_t left() const { return bytes_.size() - at_; }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

} // namespace

// Puts the whole file together in memory, then writes it in one go, replacing an existing file.
// The order of the fields must match the reads in load.
bool SpriteSheet::save(const std::filesystem::path& file, std::string& error) const {
    std::string out;
    put(out, kMagic, sizeof(kMagic));
    put(out, kVersion);
    put(out, static_cast<std::int32_t>(kCell));
    put(out, static_cast<std::int32_t>(atlas_.width));
    put(out, static_cast<std::int32_t>(atlas_.height));
    // In catalogue order, which is also the order of the cells.
    const auto icons = iconCatalogue();
    put(out, static_cast<std::uint32_t>(icons.size()));
    for (const IconDefinition& icon : icons) {
        // at throws when the sheet lacks a catalogue name; the painting constructor and load both
        // enter every one.
        const SpriteInfo& info = sprites_.at(icon.name);
        put(out, static_cast<std::uint32_t>(icon.name.size()));
        put(out, icon.name.data(), icon.name.size());
        put(out, static_cast<std::uint32_t>(info.frames.size()));
        for (const glm::vec4& uv : info.frames) put(out, uv.x), put(out, uv.y), put(out, uv.z), put(out, uv.w);
    }
    put(out, atlas_.rgba.data(), atlas_.rgba.size());
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Reads the whole file, then checks the header and names against what the program expects. A
// refusal sets error and returns null, and a half-filled sheet is freed on the way out.
std::unique_ptr<SpriteSheet> SpriteSheet::load(const std::filesystem::path& baked, std::string& error) {
    std::ifstream in(baked, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot read the sprite sheet " + baked.string();
        return nullptr;
    }
    // The file was opened at its end, so tellg is its length; a failed tellg gives -1, which
    // counts as 0.
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto refuse = [&](const std::string& why) {
        error = "unusable sprite sheet " + baked.string() + ": " + why;
        return nullptr;
    };
    if (!in) return refuse("cannot be read");
    Reader r(bytes);
    char magic[4] = {};
    std::uint32_t version = 0, count = 0;
    std::int32_t cell = 0, width = 0, height = 0;
    if (!r.get(magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return refuse("not a sprite sheet");
    if (!r.get(version) || !r.get(cell) || !r.get(width) || !r.get(height) || !r.get(count)) return refuse("cut short");
    if (version != kVersion || cell != kCell) return refuse("baked for another layout (build it again)");
    // The sides must be positive and bounded before they are converted to size_t and multiplied
    // below.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || count > kMaxIcons)
        return refuse("bad size or count");

    // The pictures the game knows today: a sheet painted from another catalogue is stale.
    const auto icons = iconCatalogue();
    if (count != icons.size()) return refuse("painted from another catalogue (build it again)");
    // make_unique cannot reach the private constructor.
    std::unique_ptr<SpriteSheet> sheet(new SpriteSheet(Unpainted{}));
    for (const IconDefinition& icon : icons) {
        std::uint32_t nameLength = 0, frames = 0;
        // The length is checked before the string is allocated, so a damaged file cannot ask for a
        // huge one.
        if (!r.get(nameLength) || nameLength > kMaxName) return refuse("bad name");
        std::string name(nameLength, '\0');
        if (!r.get(name.data(), nameLength) || !r.get(frames) || frames > kMaxFrames) return refuse("cut short");
        // Compared position by position, so a reordered catalogue is refused as well as a renamed
        // one.
        if (name != icon.name || frames != icon.frames.size())
            return refuse("painted from another catalogue (build it again)");
        SpriteInfo info{SpriteInfo::Kind::Icon, {}};
        for (std::uint32_t i = 0; i < frames; ++i) {
            glm::vec4 uv{0.0f};
            if (!r.get(uv.x) || !r.get(uv.y) || !r.get(uv.z) || !r.get(uv.w)) return refuse("cut short");
            info.frames.push_back(uv);
        }
        sheet->sprites_[name] = std::move(info);
    }
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // The pixels must fill the rest of the file exactly: an atlas of 1024 by 768 needs 3145728
    // bytes.
    if (r.left() != pixelBytes) return refuse(r.left() < pixelBytes ? "cut short" : "extra bytes at the end");
    sheet->atlas_.width = width;
    sheet->atlas_.height = height;
    sheet->atlas_.rgba.resize(pixelBytes);
    if (!r.get(sheet->atlas_.rgba.data(), pixelBytes)) return refuse("cut short");
    return sheet;
}

} // namespace dig
