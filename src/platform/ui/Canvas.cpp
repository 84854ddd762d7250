#include "platform/ui/Canvas.h"

#include "platform/core/Runtime.h"
#include "platform/data/Reflect.h"
#include "platform/ui/UiInput.h"

namespace dig {

void Canvas::created() { runtime().service<UiInput>(); }

DIG_REGISTER_TYPE(Canvas, t) { t.field("sortOrder", &Canvas::sortOrder); }

} // namespace dig
