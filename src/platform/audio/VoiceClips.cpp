/*
 * Maps a line's text to a WAV file in the voice folder and keeps the decoded samples in memory.
 * Both clipFor and samples go through load, so a file is read once, whichever asks first. The
 * folder is searched for on first use unless setFolder chose one.
 */
#include "platform/audio/VoiceClips.h"

#include <fmt/format.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavClip.h"
#include "platform/data/AssetFile.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace dig {

bool VoiceClips::isVoiceClip(std::string_view clip) {
    return clip.starts_with(kClipPrefix);
}

std::filesystem::path VoiceClips::findFolder() {
    std::error_code ec;
    // Resolving the link gives the real path of the running program, so the search does not depend
    // on the working directory. If that fails, only the system folder remains.
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    std::vector<std::filesystem::path> candidates;
    if (!ec) {
        candidates.push_back(exe.parent_path() / "voice");
        candidates.push_back(exe.parent_path().parent_path() / "voice");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "digsite" / "voice");
    }
    candidates.emplace_back("/usr/share/digsite/voice");
    for (const auto& c : candidates)
        if (std::filesystem::is_directory(c, ec)) return c;
    // With no folder found, the system path is returned even though it is missing; loads then
    // simply find nothing.
    return candidates.back();
}

void VoiceClips::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    // This ends the life of every clip that load handed out by pointer. Adding entries does not,
    // as a std::map keeps its elements in place.
    loaded_.clear();
}

const std::filesystem::path& VoiceClips::folder() {
    if (!folder_) folder_ = findFolder();
    return *folder_;
}

const SynthClip* VoiceClips::load(const std::string& file) {
    if (auto it = loaded_.find(file); it != loaded_.end()) return it->second ? &*it->second : nullptr;
    std::optional<SynthClip> clip;
    // Only a regular file inside the voice folder, wherever links lead; a pipe is never opened.
    if (const AssetFile found = resolveAssetFile(folder(), file)) {
        std::string error;
        clip = loadWavClip(found.path, error);
        if (!clip) runtime().log().write(fmt::format("voice clip {} unreadable: {}", file, error));
    }
    // Missing and unreadable files are stored as empty entries, so they are neither tried nor
    // logged again until the folder changes.
    auto& slot = loaded_[file];
    slot = std::move(clip);
    return slot ? &*slot : nullptr;
}

std::optional<std::string> VoiceClips::clipFor(std::string_view text) {
    const std::string file = fileFor(text);
    if (file.empty()) return std::nullopt;
    const SynthClip* clip = load(file);
    if (!clip) return std::nullopt;
    std::string name = std::string(kClipPrefix) + file;
    runtime().service<AudioSystem>().setClipLength(name, clip->seconds());
    return name;
}

const SynthClip* VoiceClips::samples(std::string_view clip) {
    if (!isVoiceClip(clip)) return nullptr;
    return load(std::string(clip.substr(kClipPrefix.size())));
}

} // namespace dig
