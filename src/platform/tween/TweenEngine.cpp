#include "platform/tween/TweenEngine.h"

namespace dig {

TweenEngine::TweenEngine(Runtime& runtime) : runtime_(runtime) {}
TweenEngine::~TweenEngine() = default;
void TweenEngine::advance(float, float) {}

} // namespace dig
