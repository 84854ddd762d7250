#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/data/TypeInfo.h"

namespace dig {

/// One file being read into objects: the scene file, or one instance of a prefab file. Paths written in a
/// prefab file are relative to that instance's root.
struct FileScope {
    std::string file;
    bool prefab = false;
    GameObject* root = nullptr; ///< the instance root, once made; always nullptr for a scene file
};

/// A reference read from a file, waiting for every object to exist.
struct DeferredReference {
    const FileScope* scope;
    std::string pointer;
    std::string path;
    std::string wanted;
    std::function<bool(GameObject*)> assign;
};

/// Where the loader is reading: the file and JSON pointer for messages; collects references for later.
class LoadContext final : public ReadContext {
public:
    explicit LoadContext(std::vector<DeferredReference>& deferred) : deferred_(deferred) {}

    /// Starts reading at `pointer` of the scope's file.
    void enter(const FileScope& scope, std::string pointer);
    [[nodiscard]] const std::string& pointer() const { return pointer_; }
    [[nodiscard]] const FileScope& scope() const { return *scope_; }

    [[noreturn]] void fail(const std::string& expected) override;
    using ReadContext::deferReference;
    void deferReference(const std::string& path, std::string wanted, std::function<bool(GameObject*)> assign) override;
    void push(const std::string& segment) override;
    void pop() override;

private:
    std::vector<DeferredReference>& deferred_;
    const FileScope* scope_ = nullptr;
    std::string pointer_;
    std::vector<size_t> marks_;
};

} // namespace dig
