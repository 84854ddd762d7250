#pragma once
#include "platform/core/Service.h"

namespace dig {

/// The shared number of structure chunks that broke loose. The breakable structures restart it at 0 when
/// a level's chunks are created and raise it by one for each chunk that breaks loose; the mission tracker
/// reads it. It outlives scene loads but not the runtime, so every test starts from 0.
class LooseChunkCount : public Service {
public:
    explicit LooseChunkCount(Runtime& runtime) : Service(runtime) {}
    int count = 0;
};

} // namespace dig
