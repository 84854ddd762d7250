#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Image;

/// A level's job told in pictures for children who cannot read: its machines in the order they work, an
/// arrow from each to the next, popping in one after another each time the row comes on screen.
class JobPicture : public Component {
public:
    /// Per level (element N-1 is level N): the machines' picture names in working order, separated by
    /// spaces ("dumpTruck mobileCrane excavator").
    std::vector<std::string> jobs;
    std::string tutorialJob;             ///< shown instead while the tutorial is still to be played; "" never
    std::vector<Ref<Image>> machines;    ///< the picture slots, left to right
    std::vector<Ref<GameObject>> arrows; ///< arrow i points from slot i to slot i+1
    Ref<Image> leader;                   ///< optional: shows the job's first machine (one driving by)
    int level = 0;                       ///< the level shown; 0 shows the stored level
    float spacing = 190.0f;              ///< canvas units between picture centres; the row is centred
    float popDelay = 0.3f;               ///< seconds between one picture popping in and the next; 0: all at once

    void switchedOn() override;

    /// Shows the machines of `levelNumber`; a level without a job hides the row.
    void show(int levelNumber);
    /// Shows the machines of one job, in order.
    void showJob(std::string_view job);
    /// The picture names of one job, in order.
    [[nodiscard]] static std::vector<std::string> machinesOf(std::string_view job);
    /// The tint a machine's picture is shown in (the colours of the machines on the site).
    [[nodiscard]] static glm::vec4 colourOf(std::string_view machine);
};

} // namespace dig
