/*
 * Reads, writes, copies and fires lists of calls wired up in scene data. Reading checks component,
 * member and argument against the type registry, so a mistake fails the load, and hands object
 * paths to the read context, whose callbacks fill in the references. Firing looks up component and
 * member again by name and logs what it has to skip. Copying passes every object reference through
 * the remap.
 */
#include "platform/data/EventList.h"

#include "platform/core/Log.h"
#include "platform/data/QuotedText.h"
#include "platform/data/TypeRegistry.h"

namespace dig {

using json = nlohmann::json;

namespace {
// Data text in a log line: one line, control characters escaped, a long name cut.
std::string shown(std::string_view text) { return printableText(text, kQuotedTextLength); }


// Kinds not listed, such as "events", cannot be set by an event. A kind added here also needs a
// branch in fitsField, which refuses those it does not know.
bool settable(const std::string& kind) {
    return kind == "int" || kind == "enum" || kind == "float" || kind == "bool" || kind == "string" || kind == "ref";
}

// Whether a value can reach a field of this kind through FieldInfo::assign.
bool fitsField(const std::string& kind, const Value& v) {
    // The conversions need somewhere to write; the results are dropped and only success or failure
    // counts.
    int i = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;
    GameObject* o = nullptr;
    if (kind == "int" || kind == "enum") return toInt(v, i);
    if (kind == "float") return toFloat(v, f);
    if (kind == "bool") return toBool(v, b);
    if (kind == "string") return toString(v, s);
    if (kind == "ref") return toObject(v, o);
    return false;
}

bool fitsArgument(ArgKind kind, const Value& v) {
    int i = 0;
    float f = 0.0f;
    bool b = false;
    std::string s;
    GameObject* o = nullptr;
    switch (kind) {
    case ArgKind::None: return true; // an argument the method does not take is ignored
    case ArgKind::Int: return toInt(v, i);
    case ArgKind::Float: return toFloat(v, f);
    case ArgKind::Bool: return toBool(v, b);
    case ArgKind::String: return toString(v, s);
    case ArgKind::Object: return toObject(v, o);
    }
    return false;
}

const char* kindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Bool: return "true or false";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object {\"object\": path}";
    }
    return "";
}

// Walks from the type itself up through its bases, so inherited methods are offered in the message
// too.
std::string methodNames(const TypeInfo& type) {
    std::string out;
    for (const TypeInfo* t = &type; t; t = t->base())
        for (const MethodInfo& m : t->methods) out += (out.empty() ? "" : ", ") + m.name;
    return out.empty() ? type.name + " has no methods" : "one of " + out;
}

// The JSON spelling picks the stored type: 3 goes through readInt and 3.0 through readFloat.
// Whether that type suits the member is decided afterwards in readCall.
void readArgument(EventCall& call, const json& j, ReadContext& c) {
    if (j.is_null()) call.argument = std::monostate{};
    else if (j.is_boolean()) call.argument = j.get<bool>();
    else if (j.is_number_integer()) call.argument = detail::readInt(j, c);
    else if (j.is_number_float()) call.argument = detail::readFloat(j, c);
    else if (j.is_string()) call.argument = j.get<std::string>();
    else if (j.is_object() && j.size() == 1 && j.contains("object") && (j["object"].is_string() || j["object"].is_null())) {
        // An empty reference is stored at once, so the argument already has its object type when
        // readCall tests the fit; with a null path it stays empty.
        call.argument = Ref<GameObject>();
        if (j["object"].is_string()) {
            // The callback writes through this address, so the EventCall must stay where it is
            // until the callback has run.
            Value* target = &call.argument;
            c.push("object");
            c.deferReference(j["object"].get<std::string>(), [target](GameObject* o) { *target = Ref<GameObject>(o); });
            c.pop();
        }
    } else {
        c.fail("an argument: null, true/false, a number, a string or {\"object\": path}");
    }
}

// The key must exist, since operator[] on a const json object does not cope with a missing one;
// readCall makes sure of that before each call. The result refers into e and lives no longer than
// it.
const std::string& stringKey(const json& e, const char* key, ReadContext& c) {
    c.push(key);
    if (!e[key].is_string()) c.fail("a string");
    c.pop();
    return e[key].get_ref<const std::string&>();
}

void readCall(EventCall& call, const json& e, ReadContext& c) {
    if (!e.is_object()) c.fail("an event call {\"object\", \"component\", \"method\" or \"field\", \"arg\"}");
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& k = it.key();
        if (k == "object" || k == "component" || k == "method" || k == "field" || k == "arg") continue;
        c.push(k);
        c.fail("one of the event call keys: object, component, method, field, arg");
    }
    if (!e.contains("component")) c.fail("an event call with a \"component\" type");
    // The two tests are equal when both keys are present and when both are missing, so one
    // comparison refuses either case.
    if (e.contains("method") == e.contains("field")) c.fail("an event call with either a \"method\" or a \"field\"");

    call.component = stringKey(e, "component", c);
    // The code below uses type without another test, so it counts on fail not returning; the same
    // holds for the method and field lookups.
    const TypeInfo* type = TypeRegistry::global().find(call.component);
    if (!type) {
        c.push("component");
        c.fail("a registered component type (there is none named " + quoteText(call.component) + ")");
    }
    // The argument is read before the member because the fit tests below look at call.argument;
    // without the key they see its default value.
    if (e.contains("arg")) {
        c.push("arg");
        readArgument(call, e["arg"], c);
        c.pop();
    }
    if (e.contains("method")) {
        call.method = stringKey(e, "method", c);
        const MethodInfo* m = type->method(call.method);
        // One push serves two failures: an unknown method is reported at "method", an unsuitable
        // argument at "arg".
        c.push(m ? "arg" : "method");
        if (!m) c.fail("a method of " + type->name + " (" + methodNames(*type) + ")");
        if (!fitsArgument(m->arg, call.argument)) c.fail(std::string("an argument ") + call.method + " takes: " + kindName(m->arg));
        c.pop();
    } else {
        call.field = stringKey(e, "field", c);
        const FieldInfo* f = type->field(call.field);
        c.push("field");
        if (!f) c.fail("a field of " + type->name);
        if (!settable(f->kind))
            c.fail("a field an event can set (a number, flag, text or object reference)");
        c.pop();
        c.push("arg");
        if (!fitsField(f->kind, call.argument)) c.fail("a value for the " + f->kind + " field " + call.field);
        float number = 0.0f;
        // A range can only be held against a value that converts to a number; fields without a
        // range skip this.
        if (f->range && toFloat(call.argument, number)) f->range->check(number, c);
        c.pop();
    }

    // The key is required even for an empty call, so leaving the target out has to be written as
    // null.
    c.push("object");
    if (!e.contains("object")) c.fail("an object path (or null to leave the call empty)");
    const json& object = e["object"];
    if (object.is_string()) {
        const std::string typeName = call.component;
        // The callback keeps a plain pointer to the call but its own copy of the type name. It
        // stores the object first and then returns false if that object lacks the component; a
        // null object is let through.
        EventCall* target = &call;
        c.deferReference(object.get<std::string>(), "an object with a " + typeName + " component",
                         [target, typeName](GameObject* o) {
                             target->target = o;
                             return !o || o->getComponentByTypeName(typeName) != nullptr;
                         });
    } else if (!object.is_null()) {
        c.fail("an object path (string) or null");
    }
    c.pop();
}

// The counterpart of readArgument: an object goes out as {"object": path}, with null for an empty
// reference, so that it can be read back.
json writeArgument(const Value& v) {
    struct Visitor {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(int i) const { return i; }
        json operator()(float f) const { return f; }
        json operator()(bool b) const { return b; }
        json operator()(const std::string& s) const { return s; }
        json operator()(const Ref<GameObject>& r) const {
            return json{{"object", r ? json(r->path()) : json(nullptr)}};
        }
    };
    return std::visit(Visitor{}, v);
}

} // namespace

void EventList::invoke(Log& log) const {
    // Scene data can wire a list to call itself, directly or through others; that would never end.
    if (running_) {
        log.write("event list skipped: a call led back into it");
        return;
    }
    running_ = true;
    // The destructor clears the flag on every way out, including an exception thrown by a call;
    // otherwise the list would stay blocked for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    // A call may change or clear the list it came from; go through a copy.
    const std::vector<EventCall> pending = calls;
    for (const EventCall& call : pending) {
        const std::string member = call.component + "." + (call.method.empty() ? call.field : call.method);
        GameObject* o = call.target.get();
        if (!o) {
            log.write("event skipped: no object for " + shown(member));
            continue;
        }
        // The component is looked up at each firing, as the object may have lost it since loading.
        Component* c = o->getComponentByTypeName(call.component);
        if (!c) {
            log.write("event skipped: " + shown(o->path()) + " has no " + call.component);
            continue;
        }
        if (!call.method.empty()) {
            const MethodInfo* m = c->typeInfo().method(call.method);
            if (!m) log.write("event skipped: " + shown(o->path()) + " has no method " + shown(member));
            else if (!m->call(*c, call.argument))
                log.write("event skipped: " + shown(o->path()) + " " + shown(member) + " cannot take " + describe(call.argument));
        } else {
            const FieldInfo* f = c->typeInfo().field(call.field);
            if (!f) log.write("event skipped: " + shown(o->path()) + " has no field " + shown(member));
            else if (!f->assign(*c, call.argument))
                log.write("event skipped: " + shown(o->path()) + " " + shown(member) + " cannot be set to " + describe(call.argument));
        }
    }
}

void FieldTraits<EventList>::read(EventList& v, const json& j, ReadContext& c) {
    if (!j.is_array()) c.fail("an array of event calls");
    v.calls.clear();
    // The list gets its full size before any entry is read, because callbacks hold pointers to its
    // elements and growing the vector would move them.
    v.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        c.push(std::to_string(i));
        readCall(v.calls[i], j[i], c);
        c.pop();
    }
}

json FieldTraits<EventList>::write(const EventList& v) {
    json out = json::array();
    for (const EventCall& call : v.calls) {
        json e = {{"object", call.target ? json(call.target->path()) : json(nullptr)}, {"component", call.component}};
        if (!call.method.empty()) e["method"] = call.method;
        else e["field"] = call.field;
        // A call without an argument gets no "arg" key.
        if (!std::holds_alternative<std::monostate>(call.argument)) e["arg"] = writeArgument(call.argument);
        out.push_back(std::move(e));
    }
    return out;
}

void FieldTraits<EventList>::copy(EventList& d, const EventList& s, const RefRemap& remap) {
    // The copied calls still point at the source's objects until the loop replaces target and
    // object argument. A null reference stays null without asking the remap, and the running flag
    // is not copied.
    d.calls = s.calls;
    const auto moved = [&](GameObject* o) { return o ? static_cast<GameObject*>(remap(o)) : nullptr; };
    for (EventCall& call : d.calls) {
        call.target = moved(call.target.get());
        if (auto* r = std::get_if<Ref<GameObject>>(&call.argument)) *r = moved(r->get());
    }
}

// Counts calls without a target, not whether the list is empty: a list with no calls gives 0, and
// an empty object argument is not counted.
int FieldTraits<EventList>::empty(const EventList& v) {
    int n = 0;
    for (const EventCall& call : v.calls) n += call.target ? 0 : 1;
    return n;
}

} // namespace dig
