/*
 * Keeps the file and JSON pointer being read so that failures name the place, and queues
 * references together with their place until objects exist to resolve them.
 */
#include "platform/data/LoadContext.h"

#include "platform/data/JsonText.h"
#include "platform/data/SceneLoader.h"

namespace dig {

void LoadContext::enter(const FileScope& scope, std::string pointer) {
    // Stored by address here and in deferred references, so the scope must outlive both.
    scope_ = &scope;
    pointer_ = std::move(pointer);
    marks_.clear();
}

void LoadContext::fail(const std::string& expected) { throw LoadError(scope_->file, pointer_, expected); }

void LoadContext::deferReference(const std::string& path, std::string wanted, std::function<bool(GameObject*)> assign) {
    deferred_.push_back({scope_, pointer_, path, std::move(wanted), std::move(assign)});
}

void LoadContext::push(const std::string& segment) {
    // Remembering the old length lets pop undo a segment whatever its escaped length.
    marks_.push_back(pointer_.size());
    pointer_ += '/';
    pointer_ += escapePointerSegment(segment);
}

void LoadContext::pop() {
    if (marks_.empty()) return;
    pointer_.resize(marks_.back());
    marks_.pop_back();
}

} // namespace dig
