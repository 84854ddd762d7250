#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dig {

class Text;
class GameManager;

/// The opening conversation: opens its panel and types a story into it letter by letter.
class firstLevel : public Component {
public:
    Ref<GameObject> conversationPenal1; ///< the conversation panel
    Ref<Text> ownerTxt;                 ///< the text that is typed
    Ref<GameManager> gm;
    std::string write;                  ///< the story to type
    bool start = false;                 ///< begin as soon as the component first becomes active
    float timeofAnim = 0.0f;            ///< seconds to type the whole story
    bool switchTxt = true;

    void started() override;

    /// Starts the conversation.
    void StartAnim();
    /// Types `msg` into ownerTxt over `printtime` seconds after waiting `time` seconds; only for `id` 1.
    Routine TypeText(std::string msg, int id, float time, float printtime);

private:
    Routine conversation();

    std::string story;
    bool complete = true;
};

} // namespace dig
