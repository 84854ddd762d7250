/*
 * Walks scene and prefab JSON depth first and makes the objects at once, while components, field
 * overrides and references are put on lists that finish() works through in that order. An
 * "objects" entry with a "prefab" key goes through the prefab's own document and back into the
 * same object builder, so prefabs nest by recursion. The lists hold raw pointers into the JSON and
 * into scopes_, so a document given to addScene must stay alive and unmoved until finish()
 * returns. A single ctx_ carries the file and JSON pointer used in error messages, which is why
 * methods enter their place again after a nested build has moved it.
 */
#include "platform/data/SceneBuilder.h"

#include "platform/core/Component.h" // defines Component before GameObject.h needs it

#include <algorithm>
#include <initializer_list>

#include "platform/core/Runtime.h"
#include "platform/data/FieldTraits.h"
#include "platform/data/PrefabCache.h"
#include "platform/data/QuotedText.h"
#include "platform/data/TypeRegistry.h"
#include "platform/store/KeyValueStore.h"

namespace dig {

using json = nlohmann::json;

namespace {
// Guards against data that would take the loader down instead of failing with a message.
constexpr size_t maxObjects = 1'000'000;
// Depth starts at 0 for a top object and is checked with ">", so depth 512 still loads and 513
// fails. A prefab's root takes the depth of its instance, so nesting prefabs doesn't restart the
// count.
constexpr int maxHierarchyDepth = 512;
constexpr size_t maxPrefabNesting = 32;
// The store key a scene's own "level" writes, and the level numbers the game knows.
constexpr std::string_view sceneLevelKey = "level";
// Both ends are allowed: 1 and 13 load, 0 and 14 are refused.
constexpr long long minSceneLevel = 1;
constexpr long long maxSceneLevel = 13;

// Keys of a plain object. "overrides" is left out on purpose, because buildObject answers it with
// its own message.
constexpr std::initializer_list<const char*> objectKeys = {"name",  "tag",   "active",     "static",
                                                           "layer", "position", "rotation", "scale",
                                                           "persistent", "components", "children"};
constexpr std::initializer_list<const char*> instanceKeys = {
    "prefab", "name",  "tag",        "active",     "static",    "layer",    "position",
    "rotation", "scale", "persistent", "components", "overrides", "children"};

// With a string_view on the left, == compares the characters, not the addresses of the two
// strings.
bool isOneOf(std::string_view key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [key](const char* k) { return key == k; });
}

std::string listOf(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Text for an unknown-field message: "one of speed, radius" for a type with those two fields, or
// "<type> has no fields" when the walk yields none.
std::string fieldNames(const TypeInfo& type) {
    std::string out;
    type.forEachField([&](const FieldInfo& f) { out += (out.empty() ? "" : ", ") + f.name; });
    return out.empty() ? type.name + " has no fields" : "one of " + out;
}

// Makes the JSON pointer of an array element: "/root", "children" and 2 give "/root/children/2".
std::string index(const std::string& at, const char* key, size_t i) {
    return at + "/" + key + "/" + std::to_string(i);
}
} // namespace

// Members are initialised in the order the header declares them: runtime_ must come before
// prefabs_, which asks it for the service, and deferred_ before ctx_, which is handed the list
// that finish() later resolves.
SceneBuilder::SceneBuilder(Scene& scene, BuildOptions options)
    : scene_(scene), runtime_(scene.runtime()), options_(options), prefabs_(runtime_.service<PrefabCache>()),
      ctx_(deferred_) {}

// Reads the other top-level keys before building "objects", wherever that key stands in the
// document, so a bad key or level fails before any object is made. The "name" is checked to be a
// string but not used here. Objects get isFileRoot false, so the root of a scene's scope stays
// null.
void SceneBuilder::addScene(const json& document, const std::string& file) {
    FileScope& scope = scopes_.emplace_back(FileScope{file, false, nullptr});
    ctx_.enter(scope, "");
    if (!document.is_object()) ctx_.fail("a scene {\"name\": ..., \"objects\": [...]}");
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == "objects") continue;
        ctx_.push(it.key());
        if (it.key() == "level") {
            readSceneLevel(*it);
        } else {
            if (it.key() != "name") ctx_.fail("one of the scene keys: name, level, objects");
            if (!it->is_string()) ctx_.fail("a string");
        }
        ctx_.pop();
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) ctx_.fail("an \"objects\" array");
    ctx_.push("objects");
    if (!objects->is_array()) ctx_.fail("an array of objects");
    for (size_t i = 0; i < objects->size(); ++i)
        buildObject((*objects)[i], scope, "/objects/" + std::to_string(i), nullptr, false, 0);
}

// A number written as 3.0 is refused, since it is not stored as an integer. The range is checked
// as long long before the value is narrowed to int; 4294967297 would otherwise be able to turn
// into 1 and pass. Without runLifecycle the value is still checked, but the store is left alone.
void SceneBuilder::readSceneLevel(const json& value) {
    if (!value.is_number_integer() || value.get<long long>() < minSceneLevel || value.get<long long>() > maxSceneLevel)
        ctx_.fail("a level number from " + std::to_string(minSceneLevel) + " to " + std::to_string(maxSceneLevel));
    // A scene that names its level plays that level whatever the save holds: the store is set before any
    // component of the scene is created, so every start-up read sees it.
    if (options_.runLifecycle) runtime_.store().setInt(sceneLevelKey, value.get<int>());
}

// The path is wrapped in a temporary JSON string so that code and data share buildPrefabRoot. That
// is fine because the string is read during the call and never put on a pending list. Depth counts
// from 0 here, however deep `parent` already sits.
GameObject& SceneBuilder::addPrefab(const std::string& prefab, GameObject* parent) {
    FileScope& scope = scopes_.emplace_back(FileScope{prefab, false, nullptr});
    return buildPrefabRoot(json(prefab), scope, "", parent, 0);
}

// Counts across the whole life of the builder, before creating anything: object 1,000,000 is made
// and the next one fails.
GameObject& SceneBuilder::makeObject(std::string name, GameObject* parent, const FileScope& scope,
                                     const std::string& at) {
    if (++objectCount_ > maxObjects) {
        ctx_.enter(scope, at);
        ctx_.fail("at most " + std::to_string(maxObjects) + " objects in one load");
    }
    GameObject& o = scene_.createObject(std::move(name), parent);
    // Records what the discard methods must destroy. Objects without a parent are recorded; the
    // first object is too, even with a parent, because a prefab added under an existing object has
    // no parentless root of its own. The objects made after it in that prefab hang below it.
    if (parent == nullptr || roots_.empty()) roots_.emplace_back(&o);
    return o;
}

// Makes the object before its children, so each child has its parent to attach to. Components are
// merely noted here; their order on the list is therefore parent first, then children in array
// order.
GameObject& SceneBuilder::buildObject(const json& j, FileScope& scope, const std::string& at, GameObject* parent,
                                      bool isFileRoot, int depth) {
    ctx_.enter(scope, at);
    if (!j.is_object()) ctx_.fail("an object {\"name\": ...}");
    if (depth > maxHierarchyDepth) ctx_.fail("at most " + std::to_string(maxHierarchyDepth) + " levels of children");
    // Must come before the key check, because instances allow keys such as "overrides" that a
    // plain object refuses.
    if (j.contains("prefab")) return buildInstance(j, scope, at, parent, isFileRoot, depth);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isOneOf(it.key(), objectKeys)) continue;
        ctx_.push(it.key());
        ctx_.fail(it.key() == "overrides" ? "\"overrides\" only on a prefab instance"
                                          : "one of the object keys: " + listOf(objectKeys));
    }
    const auto name = j.find("name");
    if (name == j.end()) ctx_.fail("an object with a \"name\"");
    ctx_.push("name");
    if (!name->is_string()) ctx_.fail("a string");
    ctx_.pop();
    GameObject& o = makeObject(name->get<std::string>(), parent, scope, at);
    if (isFileRoot) scope.root = &o;
    readObjectKeys(o, j, scope, at, parent);
    if (const auto c = j.find("components"); c != j.end())
        pendingComponents_.push_back({&o, &*c, &scope, at + "/components"});
    queueChildren(o, j, scope, at, depth);
    return o;
}

// Builds the prefab completely, then lays the instance's own keys over its root. Keys the instance
// leaves out keep what the prefab set. Its "components" are added after those of the prefab rather
// than replacing them, as they join the pending list later.
GameObject& SceneBuilder::buildInstance(const json& j, FileScope& scope, const std::string& at, GameObject* parent,
                                        bool isFileRoot, int depth) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isOneOf(it.key(), instanceKeys)) continue;
        ctx_.push(it.key());
        ctx_.fail("one of the prefab instance keys: " + listOf(instanceKeys));
    }
    GameObject& root = buildPrefabRoot(j["prefab"], scope, at + "/prefab", parent, depth);
    // When a prefab's root is itself an instance, one object is the root of both files, so both
    // scopes point to it and relative paths from either start there.
    if (isFileRoot) scope.root = &root;
    ctx_.enter(scope, at);
    if (const auto name = j.find("name"); name != j.end()) {
        ctx_.push("name");
        if (!name->is_string()) ctx_.fail("a string");
        root.setName(name->get<std::string>());
        ctx_.pop();
    }
    readObjectKeys(root, j, scope, at, parent);
    if (const auto c = j.find("components"); c != j.end())
        pendingComponents_.push_back({&root, &*c, &scope, at + "/components"});
    // Runs before the instance's own children are built, so an override path is looked up among
    // the prefab's objects and can't hit a child that this instance adds.
    if (const auto o = j.find("overrides"); o != j.end()) applyOverrides(root, *o, scope, at + "/overrides");
    queueChildren(root, j, scope, at, depth);
    return root;
}

// Opens a prefab file in a new scope for each instance, so two instances of one prefab resolve
// relative paths against their own roots. The nested build leaves ctx_ inside the prefab, and the
// caller has to enter its own place again.
GameObject& SceneBuilder::buildPrefabRoot(const json& prefabPath, FileScope& from, const std::string& at,
                                          GameObject* parent, int depth) {
    ctx_.enter(from, at);
    if (!prefabPath.is_string()) ctx_.fail("a prefab path (string)");
    const PrefabFile& prefab = prefabs_.get(prefabPath.get<std::string>(), from.file, at);
    // The stack holds the prefabs now being built, not those already finished, so using one prefab
    // twice side by side is fine. If a holds b and b holds a, the second a finds [a, b] on the
    // stack and the message shows "a -> b -> a".
    if (std::find(prefabStack_.begin(), prefabStack_.end(), prefab.key) != prefabStack_.end()) {
        std::string chain;
        for (const std::string& p : prefabStack_) chain += p + " -> ";
        ctx_.fail("a prefab that does not contain itself (cyclic prefab: " + chain + prefab.key + ")");
    }
    // With 32 prefabs open the next one is refused, so 32 levels are the deepest that load.
    if (prefabStack_.size() >= maxPrefabNesting)
        ctx_.fail("prefabs nested at most " + std::to_string(maxPrefabNesting) + " deep");

    FileScope& inner = scopes_.emplace_back(FileScope{prefab.file, true, nullptr});
    ctx_.enter(inner, "");
    if (!prefab.json.is_object()) ctx_.fail("a prefab {\"root\": object}");
    for (auto it = prefab.json.begin(); it != prefab.json.end(); ++it) {
        if (it.key() == "root") continue;
        ctx_.push(it.key());
        ctx_.fail("only \"root\" in a prefab file");
    }
    const auto root = prefab.json.find("root");
    if (root == prefab.json.end()) ctx_.fail("a prefab {\"root\": object}");
    prefabStack_.push_back(prefab.key);
    GameObject& made = buildObject(*root, inner, "/root", parent, true, depth);
    prefabStack_.pop_back();
    return made;
}

void SceneBuilder::readObjectKeys(GameObject& o, const json& j, const FileScope& scope, const std::string& at,
                                  GameObject* parent) {
    ctx_.enter(scope, at);
    // Picks the FieldTraits reader from the type of `out`, and returns false without touching
    // `out` when the key is absent. Setters run only on true, so an instance doesn't reset what
    // its prefab set, and a value left in the shared `flag` or `v` is not applied by mistake.
    const auto read = [&](const char* key, auto& out) {
        const auto it = j.find(key);
        if (it == j.end()) return false;
        ctx_.push(key);
        FieldTraits<std::remove_reference_t<decltype(out)>>::read(out, *it, ctx_);
        ctx_.pop();
        return true;
    };
    std::string tag;
    if (read("tag", tag)) o.setTag(std::move(tag));
    int layer = 0;
    if (read("layer", layer)) o.setLayer(layer);
    bool flag = false;
    if (read("static", flag)) o.setStatic(flag);
    // Switched off before any component exists, so no component hears of it.
    if (read("active", flag)) o.setActive(flag);
    glm::vec3 v{0.0f};
    if (read("position", v)) o.transform().setLocalPosition(v);
    if (read("rotation", v)) o.transform().setLocalEulerAngles(v);
    if (read("scale", v)) o.transform().setLocalScale(v);
    // A false value is accepted anywhere and does nothing. A true one needs a scene file's scope
    // and no parent; a prefab instance at the top of a scene qualifies, since its own keys are
    // read in the scene's scope.
    if (read("persistent", flag) && flag) {
        if (scope.prefab || parent) {
            ctx_.push("persistent");
            ctx_.fail("\"persistent\" only on a root object of a scene file");
        }
        // Marked at the end of finish(), not here, so the object is still in its scene while
        // references are resolved.
        persistent_.emplace_back(&o);
    }
}

// Builds the children right away by recursion, one level deeper; what waits for finish() is their
// components.
void SceneBuilder::queueChildren(GameObject& o, const json& j, FileScope& scope, const std::string& at, int depth) {
    const auto children = j.find("children");
    if (children == j.end()) return;
    ctx_.enter(scope, at + "/children");
    if (!children->is_array()) ctx_.fail("an array of objects");
    for (size_t i = 0; i < children->size(); ++i)
        buildObject((*children)[i], scope, index(at, "children", i), &o, false, depth + 1);
}

// Finds each target now and sets "active" at once, but puts field values off until the components
// exist. An entry may carry both.
void SceneBuilder::applyOverrides(GameObject& root, const json& list, const FileScope& scope, const std::string& at) {
    ctx_.enter(scope, at);
    if (!list.is_array()) ctx_.fail("an array of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string here = at + "/" + std::to_string(i);
        ctx_.enter(scope, here);
        if (!entry.is_object()) ctx_.fail("an override {\"path\": ..., \"component\" or \"active\"}");
        const auto path = entry.find("path");
        if (path == entry.end()) ctx_.fail("an override with a \"path\" (\"\" for the instance root)");
        ctx_.push("path");
        if (!path->is_string()) ctx_.fail("a string");
        const std::string p = path->get<std::string>();
        // An empty path means the instance root; other paths are searched below it.
        Transform* t = p.empty() ? &root.transform() : root.transform().find(p);
        if (!t) ctx_.fail("an object at " + quoteText(p) + " inside the prefab instance");
        ctx_.pop();
        GameObject& target = t->object();
        if (const auto active = entry.find("active"); active != entry.end()) {
            ctx_.push("active");
            if (!active->is_boolean()) ctx_.fail("true or false");
            target.setActive(active->get<bool>());
            ctx_.pop();
        }
        if (entry.contains("component")) {
            // Unknown keys of such an entry are caught later by readFields, when the component
            // type is known. Overrides inside a nested prefab are queued before those of the
            // instance around it, so where both set the same field the outer one is applied last
            // and wins.
            pendingOverrides_.push_back({&target, &entry, &scope, here});
            continue;
        }
        // Without a "component" there is nothing for a field to belong to: {"path": "Arm",
        // "speed": 3} fails at "speed".
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "path" || it.key() == "active") continue;
            ctx_.push(it.key());
            ctx_.fail("a \"component\" naming the type whose fields the override sets");
        }
    }
}

// The order matters: overrides need the components of step one, and both steps add to deferred_
// while reading fields, so references are resolved after them. Without runLifecycle the components
// are filled in but not started; persistent roots are marked either way.
void SceneBuilder::finish() {
    for (const PendingComponents& p : pendingComponents_) makeComponents(p);
    for (const PendingOverride& p : pendingOverrides_) applyFieldOverride(p);
    for (const DeferredReference& d : deferred_) resolve(d);
    if (options_.runLifecycle) {
        for (Component* c : made_) {
            // Start-up code of an earlier component may have removed this one.
            if (c->removed()) continue;
            runtime_.finishCreation(*c);
        }
    }
    // The Ref yields null if the object was destroyed during start-up, and it is then skipped.
    for (const Ref<GameObject>& r : persistent_)
        if (GameObject* o = r.get()) runtime_.markPersistent(*o);
}

void SceneBuilder::makeComponents(const PendingComponents& p) {
    ctx_.enter(*p.scope, p.pointer);
    if (!p.list->is_array()) ctx_.fail("an array of components");
    for (size_t i = 0; i < p.list->size(); ++i) {
        const json& spec = (*p.list)[i];
        ctx_.enter(*p.scope, p.pointer + "/" + std::to_string(i));
        if (!spec.is_object()) ctx_.fail("a component {\"type\": name, ...}");
        const auto typeName = spec.find("type");
        if (typeName == spec.end()) ctx_.fail("a component with a \"type\"");
        ctx_.push("type");
        if (!typeName->is_string()) ctx_.fail("a component type name (string)");
        const TypeInfo* type = TypeRegistry::global().find(typeName->get<std::string>());
        if (!type) ctx_.fail("a registered component type (there is none named " + quoteText(typeName->get<std::string>()) + ")");
        // Abstract types are registered with a null factory: they can be inherited from, but not
        // made from data.
        if (!type->factory) ctx_.fail("a component type that can be made (" + type->name + " is abstract)");
        ctx_.pop();
        Component& c = p.object->addComponentUncreated(*type);
        made_.push_back(&c);
        if (const auto enabled = spec.find("enabled"); enabled != spec.end()) {
            ctx_.push("enabled");
            if (!enabled->is_boolean()) ctx_.fail("true or false");
            // Set before the fields are read and before finishCreation, so the component starts
            // with its final flag unless an override changes it first.
            c.setEnabledQuietly(enabled->get<bool>());
            ctx_.pop();
        }
        readFields(c, spec, {"type", "enabled"});
    }
}

void SceneBuilder::applyFieldOverride(const PendingOverride& p) {
    ctx_.enter(*p.scope, p.pointer);
    const json& typeName = (*p.entry)["component"];
    ctx_.push("component");
    if (!typeName.is_string()) ctx_.fail("a component type name (string)");
    const std::string name = typeName.get<std::string>();
    if (!TypeRegistry::global().find(name))
        ctx_.fail("a registered component type (there is none named " + quoteText(name) + ")");
    // Searched after all pending components are made, so an override can also reach a component
    // that the instance itself added.
    Component* c = p.object->getComponentByTypeName(name);
    if (!c) ctx_.fail("a " + name + " component on " + quoteText(p.object->path()));
    ctx_.pop();
    if (const auto enabled = p.entry->find("enabled"); enabled != p.entry->end()) {
        ctx_.push("enabled");
        if (!enabled->is_boolean()) ctx_.fail("true or false");
        c->setEnabledQuietly(enabled->get<bool>());
        ctx_.pop();
    }
    readFields(*c, *p.entry, {"path", "active", "component", "enabled"});
}

// Sets the fields named in `spec` and leaves the rest as they were: defaults for a new component,
// earlier values for an override. Keys come in the JSON object's sorted order, not in the order of
// registration, so a property setter must not count on another field being set first.
void SceneBuilder::readFields(Component& c, const json& spec, std::initializer_list<const char*> skip) {
    const TypeInfo& type = c.typeInfo();
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        if (isOneOf(it.key(), skip)) continue;
        ctx_.push(it.key());
        const FieldInfo* f = type.field(it.key());
        if (!f) ctx_.fail("a field of " + type.name + " (" + fieldNames(type) + ")");
        f->read(c, *it, ctx_);
        ctx_.pop();
    }
}

// A null result has two meanings, told apart by `found`: true for a reference left empty, false
// for a path that leads nowhere. In a prefab "" is its root, "Arm/Hand" is searched below that
// root and "/Door" in the scene. In a scene file "Door" and "/Door" mean the same, and "" or "/"
// is an empty reference.
GameObject* SceneBuilder::findObject(const FileScope& scope, std::string_view path, bool& found) const {
    found = true;
    if (scope.prefab) {
        if (path.empty()) return scope.root;
        if (path.front() != '/') {
            Transform* t = scope.root ? scope.root->transform().find(path) : nullptr;
            found = t != nullptr;
            return t ? &t->object() : nullptr;
        }
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    GameObject* o = scene_.findPath(path);
    // The scene being built wins over the persistent one when both have an object at this path.
    if (!o && &runtime_.persistentScene() != &scene_) o = runtime_.persistentScene().findPath(path);
    found = o != nullptr;
    return o;
}

// A missing object is tolerated in one case: the option is on and a prefab names a scene path such
// as "/Door". The reference is then assigned null. A relative path that leads nowhere still fails.
void SceneBuilder::resolve(const DeferredReference& d) {
    bool found = false;
    GameObject* o = findObject(*d.scope, d.path, found);
    if (!found) {
        const bool scenePath = !d.path.empty() && d.path.front() == '/';
        if (!(options_.allowMissingScenePaths && d.scope->prefab && scenePath))
            throw LoadError(d.scope->file, d.pointer, "an object at " + quoteText(d.path));
    }
    // The target exists but doesn't suit the field, so the message names what was wanted.
    if (!d.assign(o)) throw LoadError(d.scope->file, d.pointer, d.wanted + " at " + quoteText(d.path));
}

void SceneBuilder::discardNow() {
    // Goes from the last root made to the first, skipping those already gone or already marked for
    // destruction.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (GameObject* o = it->get(); o && !o->destroyRequested()) runtime_.objectDestroyNow(*o);
    runtime_.forgetRemovedComponents();
    scene_.collectDestroyed();
}

void SceneBuilder::discardLater() {
    for (const Ref<GameObject>& r : roots_) {
        if (GameObject* o = r.get()) {
            // Switched off first, so the objects are inactive for the rest of the frame while they
            // wait to be destroyed.
            o->setActive(false);
            runtime_.destroy(*o);
        }
    }
}

} // namespace dig
