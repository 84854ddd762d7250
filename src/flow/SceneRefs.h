#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/fwd.h"

namespace dig {

// Steps that need a reference the scene data left empty are skipped with one log line, never a crash.

/// Logs "<Component type>: <field> is not set" for a step that was skipped.
void reportUnset(const Component& owner, std::string_view field);
/// Logs "<Component type>: <field> has no element <index>" for an index beyond a list.
void reportMissingElement(const Component& owner, std::string_view field, long long index);
/// Switches the referenced object on or off; an empty reference is reported and skipped.
void switchObject(const Component& owner, const Ref<GameObject>& target, bool on, std::string_view field);
/// The element at `index` of a list of references, or nullptr with one log line (beyond the list or empty).
[[nodiscard]] GameObject* elementOf(const Component& owner, const std::vector<Ref<GameObject>>& list, long long index,
                                    std::string_view field);

} // namespace dig
