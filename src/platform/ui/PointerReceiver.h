#pragma once

namespace dig {

/// Mixed into components that take pointer events for their object and for the plain elements under it
/// (a button's label, a row's buttons when dragged). Presses go to the nearest object up the parent chain
/// that carries a receiver; drags go to the nearest one whose receiver takes drags. Without a receiver in
/// the chain, events go to the element that was hit.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    /// True when drags that start on this object or an element under it come here.
    [[nodiscard]] virtual bool receivesDrags() const { return false; }
};

} // namespace dig
