// Reading scene files. A scene is read whole into staged objects first; only a scene that
// read without error replaces the running one, so a bad file never leaves half a scene.
//
// {
//   "objects":   [ OBJECT, ... ],          the scene's roots
//   "templates": [ OBJECT, ... ],          copied at run time, never live themselves
//   "prefabs":   [ OBJECT, ... ]           copied where the file places them, gone once it is read
// }
// OBJECT = { "name": "...", "tag": "...", "active": true, "position": [x,y,z],
//            "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//            "components": [ { "type": "Name", "enabled": true, "fields": { ... } } ],
//            "children": [ OBJECT, ... ] }
//        | a placement: { "prefab": "Name", "name", "tag", "active", "position", "rotation", "scale": as above,
//            "overrides": { "child/path" or "" (the copy itself):
//                           { "position" and the like, "Type" or "Type#N" (from 0): { "field": value } } },
//            "components": [ ... ], "children": [ ... ]   added after the prefab's own }
// A placement reads as the prefab's object with those values in place; inside a prefab,
// references written "@Name/child" name its own objects and are read as the copy's.

#include <charconv>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// Far beyond any real scene (the shipped ones nest objects about ten deep and hold a few
// thousand); they keep the engine's walks over the tree, which recurse, and its memory bounded.
constexpr int kMaxObjectDepth = 100;
constexpr size_t kMaxSceneObjects = 250000;
}  // namespace

// Builds staged objects from a parsed document in order: prefabs are indexed, objects are built,
// references are resolved. The reader owns every object until TakeObjects, and its roots and
// templates lists point into those same objects. The prefab index points into the document, which
// Stage drops when it returns, so only Read may use it. The lists and the error are not reset, so
// a reader serves one document.
class SceneReader final : public FieldContext {
public:
    SceneReader(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    bool Read(const DataValue& doc) {
        if (!doc.IsObject()) return Fail("", "the file must hold a JSON object");
        for (const auto& [key, value] : doc.AsObject()) {
            // Checking every key and value here lets the loops below call AsArray without testing
            // again.
            if (key != "objects" && key != "templates" && key != "prefabs")
                return Fail("", "unknown top-level key '" + key + "'");
            if (!value.IsArray()) return Fail("", "'" + key + "' must be an array");
        }
        // Prefabs first: a placement anywhere in the file may name one.
        if (const DataValue* list = doc.Find("prefabs"))
            for (const auto& p : list->AsArray()) {
                const DataValue* name = p.Find("name");
                if (!name || !name->IsString() || name->AsString().empty())
                    return Fail("prefab '?'", "a prefab needs a \"name\" text");
                // The map keeps a pointer to the prefab's entry, not a built object; each
                // placement reads that entry anew.
                if (!prefabs_.emplace(name->AsString(), &p).second)
                    return Fail("prefab '" + name->AsString() + "'", "two prefabs have this name");
            }
        for (const auto& [key, value] : doc.AsObject()) {
            if (key == "prefabs") continue;
            for (const auto& o : value.AsArray())
                if (!ReadObject(o, nullptr, key == "templates")) return false;
        }
        // References wait until every object exists, so a field may name an object further down
        // the file, or two objects may name each other. The assign call can still refuse a target
        // that was found, and says why.
        for (const auto& d : deferred_) {
            GameObject* target = Resolve(d.path);
            std::string why;
            if (!target) return Fail(d.where, "reference to '" + d.path + "' does not resolve");
            if (!d.assign(target, why)) return Fail(d.where, "reference to '" + d.path + "': " + why);
        }
        return true;
    }

    // Queues a reference met while a field is read; Read assigns it at the end. With prefab "Lamp"
    // being placed as "Room/Lamp1", "@Lamp/Bulb" is stored as "Room/Lamp1/Bulb".
    void DeferReference(std::string path, std::function<bool(GameObject*, std::string&)> assign) override {
        // The innermost placement first: its prefab's own objects are the copy's.
        for (auto it = placing_.rbegin(); it != placing_.rend(); ++it) {
            const std::string own = "@" + it->prefab;
            // The name must end at the path's end or at a slash, otherwise "@Lampshade" would be
            // taken for a reference into "Lamp".
            if (path.rfind(own, 0) == 0 && (path.size() == own.size() || path[own.size()] == '/')) {
                path = it->copyPath + path.substr(own.size());
                break;
            }
        }
        // The place is stored along with the reference because by the time it is resolved
        // currentWhere_ names the last field read.
        deferred_.push_back({std::move(path), std::move(assign), currentWhere_});
    }

    const std::string& Error() const { return error_; }
    // Hands over ownership. The pointers in roots and templates stay good, since the objects
    // themselves do not move, but from here on they live only as long as the new owner keeps them.
    std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }
    std::vector<GameObject*> roots;
    std::vector<GameObject*> templates;

private:
    struct Deferred {
        std::string path;
        std::function<bool(GameObject*, std::string&)> assign;
        std::string where;
    };
    // A placement being read: its prefab's name and the path of the copy.
    struct Placing {
        std::string prefab;
        std::string copyPath;
    };

    // Keeps the first error only and always returns false, so a caller can report and leave in one
    // statement.
    bool Fail(const std::string& where, const std::string& message) {
        if (error_.empty()) error_ = file_ + (where.empty() ? "" : ": " + where) + ": " + message;
        return false;
    }

    // The "@" is put on at a root only; below one, the parent's own Path() gives the start of the
    // text.
    static std::string PathOf(GameObject* parent, bool isTemplate, const std::string& name) {
        if (parent) return parent->Path() + "/" + name;
        return (isTemplate ? "@" : "") + name;
    }

    // Builds one object and then its children, depth first. When it fails halfway, the objects
    // built so far stay in objects_ and go away with the reader.
    bool ReadObject(const DataValue& v, GameObject* parent, bool isTemplate) {
        std::string where = "object '" + PathOf(parent, isTemplate, "?") + "'";
        if (!v.IsObject()) return Fail(where, "an object must be a JSON object");
        // A placement leaves before the depth and count checks because its merged copy comes back
        // through this method and is counted then, once.
        if (v.Find("prefab")) return ReadPlacement(v, parent, isTemplate);
        // The depth counts the objects already open around this one: a root sees 0, and an object
        // inside 100 others is refused.
        if (depth_ >= kMaxObjectDepth)
            return Fail(where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        // The count covers the whole file with prefab copies included. Prefabs that place prefabs
        // multiply: six levels of ten copies each would ask for a million objects from a short
        // file.
        if (objects_.size() >= kMaxSceneObjects)
            return Fail(where, "more than " + std::to_string(kMaxSceneObjects) + " objects");
        // The destructor takes the level back on every way out, including the many early returns
        // below.
        struct Deeper {
            int& depth;
            explicit Deeper(int& d) : depth(d) { ++depth; }
            ~Deeper() { --depth; }
        } deeper(depth_);
        const DataValue* name = v.Find("name");
        if (!name || !name->IsString() || name->AsString().empty()) return Fail(where, "an object needs a \"name\" text");
        std::string path = PathOf(parent, isTemplate, name->AsString());
        where = "object '" + path + "'";

        auto owned = engine_.MakeDetached(name->AsString());
        GameObject* go = owned.get();
        // Ownership moves into the list before anything else can fail; the raw pointer taken above
        // stays valid because only the unique_ptr moves.
        objects_.push_back(std::move(owned));
        if (parent) {
            // Both directions of the link are set here, and children keep the order of the file.
            // The link must stand before the components and children are read, since paths are
            // built through the parent.
            go->transform.parent_ = &parent->transform;
            parent->transform.children_.push_back(&go->transform);
        } else {
            // Both kinds are written "@Name", so a shared name would make such a reference
            // ambiguous. A prefab placed directly under "templates" therefore needs a name
            // different from its own.
            if (isTemplate && prefabs_.count(go->Name())) return Fail(where, "a template and a prefab have this name");
            // Only the root of a template carries the flag; MarkActive passes the resulting
            // inactive state down to its children.
            go->template_ = isTemplate;
            (isTemplate ? templates : roots).push_back(go);
        }

        NullContext none;
        for (const auto& [key, value] : v.AsObject()) {
            std::string err;
            bool ok = true;
            // The name was used above, and the other two are read after this loop, once the
            // object's own values are in place.
            if (key == "name" || key == "components" || key == "children") continue;
            if (key == "tag") {
                ok = value.IsString();
                if (ok) go->tag_ = value.AsString();
                else err = ExpectedError("a text", value);
            } else if (key == "active") {
                // Sets only the object's own switch. Whether it is active within its tree is
                // worked out by MarkActive when the scene is adopted.
                ok = FieldCodec<bool>::Read(go->activeSelf_, value, none, err);
            } else if (key == "position") {
                ok = FieldCodec<Vector3>::Read(go->transform.localPosition_, value, none, err);
            } else if (key == "rotation") {
                ok = FieldCodec<Quaternion>::Read(go->transform.localRotation_, value, none, err);
            } else if (key == "scale") {
                ok = FieldCodec<Vector3>::Read(go->transform.localScale_, value, none, err);
            } else {
                // An unknown key stops the load, so a misspelt one is reported instead of ignored.
                // "overrides" without "prefab" also ends here.
                return Fail(where, "unknown key '" + key + "'");
            }
            if (!ok) return Fail(where, "'" + key + "': " + err);
        }

        if (const DataValue* comps = v.Find("components")) {
            if (!comps->IsArray()) return Fail(where, "'components' must be an array");
            for (const auto& c : comps->AsArray())
                if (!ReadComponent(c, *go, where)) return false;
        }
        if (const DataValue* children = v.Find("children")) {
            if (!children->IsArray()) return Fail(where, "'children' must be an array");
            for (const auto& c : children->AsArray())
                if (!ReadObject(c, go, isTemplate)) return false;
        }
        return true;
    }

    // The keys an object sets on itself besides its name, components and children.
    static bool IsOwnKey(std::string_view key) {
        // "name" is left out on purpose of this set: an override cannot rename an object, because
        // Override takes any other key for a component type and then refuses a text value.
        return key == "tag" || key == "active" || key == "position" || key == "rotation" || key == "scale";
    }

    // Merges the placement into a copy of the prefab's JSON and gives the result to ReadObject, so
    // a placed object passes the same checks as one written out. The placement's own keys go in
    // first, then its overrides.
    bool ReadPlacement(const DataValue& v, GameObject* parent, bool isTemplate) {
        const DataValue* prefab = v.Find("prefab");
        const DataValue* name = v.Find("name");
        std::string where =
            "object '" + PathOf(parent, isTemplate, name && name->IsString() ? name->AsString() : "?") + "'";
        if (!prefab->IsString()) return Fail(where, "'prefab': " + ExpectedError("a text", *prefab));
        auto found = prefabs_.find(prefab->AsString());
        if (found == prefabs_.end()) return Fail(where, "unknown prefab '" + prefab->AsString() + "'");
        // The stack holds the placements still being read, so this catches a prefab that reaches
        // itself through others, such as A placing B placing A. Two copies side by side are fine,
        // but a child added to a copy of A may not place A again.
        for (const Placing& p : placing_)
            if (p.prefab == found->first) return Fail(where, "prefab '" + p.prefab + "' places itself");

        // The merge edits this copy and not the indexed entry, which later placements read again.
        DataValue copy = *found->second;
        for (const auto& [key, value] : v.AsObject()) {
            if (key == "prefab" || key == "overrides") continue;
            if (key == "name" || IsOwnKey(key)) {
                copy.Set(key, value);
            } else if (key == "components" || key == "children") {
                if (!value.IsArray()) return Fail(where, "'" + key + "' must be an array");
                // The prefab's own items come first and the added ones after: own [Light] plus
                // added [Light, Sound] gives [Light, Light, Sound], so "Light#1" is the added
                // light.
                const DataValue* own = copy.Find(key);
                DataValue joined = own && own->IsArray() ? *own : DataValue::MakeArray();
                for (const auto& item : value.AsArray()) joined.Push(item);
                copy.Set(key, std::move(joined));
            } else {
                return Fail(where, "unknown key '" + key + "'");
            }
        }
        // Overrides run after the lists are joined and so can reach added components and children
        // too. They see the JSON as written: a placement nested in the prefab is not expanded yet,
        // so a path to an object that only its own prefab defines finds nothing.
        if (const DataValue* overrides = v.Find("overrides")) {
            if (!overrides->IsObject()) return Fail(where, "'overrides' must be an object");
            for (const auto& [path, change] : overrides->AsObject()) {
                // Override calls AsObject on the change without a test of its own and relies on
                // this check.
                std::string why = change.IsObject() ? Override(copy, path, change) : "must be an object";
                if (!why.empty())
                    return Fail(where, "override '" + path + "' of prefab '" + found->first + "': " + why);
            }
        }
        // Read made sure each prefab has a name, so this is not null. The placement may have
        // replaced it with something other than a text; ReadObject reports that.
        const DataValue* copyName = copy.Find("name");
        // Must be in place while the copy is read, because DeferReference uses it to turn the
        // prefab's references into the copy's and the check above uses it to find cycles. It is
        // popped on failure as well.
        placing_.push_back(
            {found->first, PathOf(parent, isTemplate, copyName->IsString() ? copyName->AsString() : "?")});
        bool ok = ReadObject(copy, parent, isTemplate);
        placing_.pop_back();
        return ok;
    }

    // Puts an override's values into the object at path below object ("" the object itself);
    // empty when it did, else why not.
    static std::string Override(DataValue& object, std::string_view path, const DataValue& change) {
        // Each call takes one name off the path: "Arm/Hand" looks for "Arm" here, then calls
        // itself on that child with "Hand", and then with an empty path, which applies the change.
        if (!path.empty()) {
            size_t slash = path.find('/');
            std::string_view head = path.substr(0, slash);
            std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            const DataValue* children = object.Find("children");
            // Works on a copy of the child list, which has to be put back with Set for the change
            // to reach the object.
            DataValue::Array kids = children && children->IsArray() ? children->AsArray() : DataValue::Array{};
            for (DataValue& kid : kids) {
                const DataValue* kidName = kid.Find("name");
                // The first child with the name is the one changed; later ones with the same name
                // cannot be reached.
                if (!kidName || !kidName->IsString() || kidName->AsString() != head) continue;
                std::string why = Override(kid, rest, change);
                object.Set("children", DataValue(std::move(kids)));
                return why;
            }
            return "no object '" + std::string(head) + "' there";
        }
        for (const auto& [key, value] : change.AsObject()) {
            if (IsOwnKey(key)) {
                // The whole value is replaced, so a position override gives all its coordinates
                // anew.
                object.Set(key, value);
                continue;
            }
            if (!value.IsObject()) return "'" + key + "' must be an object of fields";
            // "Type#N" is the N-th component of that type, counting from 0.
            size_t hash = key.find('#');
            std::string type = key.substr(0, hash);
            int nth = 0;
            if (hash != std::string::npos) {
                const char* end = key.data() + key.size();
                auto [stop, ec] = std::from_chars(key.data() + hash + 1, end, nth);
                // The number must fill the rest of the key: "Light#" and "Light#1x" are refused.
                // "Light#-1" does parse, but then matches no component.
                if (ec != std::errc() || stop != end) return "'" + key + "': expected a number after '#'";
            }
            const DataValue* comps = object.Find("components");
            DataValue::Array list = comps && comps->IsArray() ? comps->AsArray() : DataValue::Array{};
            DataValue* target = nullptr;
            for (DataValue& c : list) {
                const DataValue* t = c.Find("type");
                // The countdown runs only for components of the right type. For "Light#1" the
                // first Light compares 1 with 0 and lowers it, and the second compares 0 with 0
                // and is taken.
                if (t && t->IsString() && t->AsString() == type && nth-- == 0) {
                    target = &c;
                    break;
                }
            }
            if (!target) return "no component '" + key + "' there";
            const DataValue* own = target->Find("fields");
            // Fields are merged one by one, so those the override does not name keep the prefab's
            // values.
            DataValue fields = own && own->IsObject() ? *own : DataValue::MakeObject();
            for (const auto& [field, fieldValue] : value.AsObject()) fields.Set(field, fieldValue);
            // This must come before the list is moved on the next line, since target points into
            // it.
            target->Set("fields", std::move(fields));
            object.Set("components", DataValue(std::move(list)));
        }
        return "";
    }

    // Creates one component and fills its fields from the file. No creation hook is called here;
    // WakeTree does that once the whole scene is adopted.
    bool ReadComponent(const DataValue& v, GameObject& go, const std::string& where) {
        if (!v.IsObject()) return Fail(where, "a component must be a JSON object");
        const DataValue* type = v.Find("type");
        if (!type || !type->IsString()) return Fail(where, "a component needs a \"type\" text");
        const TypeInfo* info = TypeRegistry::Find(type->AsString());
        // A type that is registered without a create function is reported just like one that is
        // not registered.
        if (!info || !info->create) return Fail(where, "unknown component type '" + type->AsString() + "'");
        auto comp = info->create();
        Component* c = comp.get();
        // Owner and type are set before any field is read, so the component already knows its
        // object by then.
        c->owner_ = &go;
        c->type_ = info;
        go.components_.push_back(std::move(comp));

        std::string cwhere = where + ", " + info->name;
        for (const auto& [key, value] : v.AsObject()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.IsBool()) return Fail(cwhere, "'enabled': " + ExpectedError("true or false", value));
                c->enabled_ = value.AsBool();
            } else if (key == "fields") {
                if (!value.IsObject()) return Fail(cwhere, "'fields' must be an object");
                void* self = info->self(c);
                for (const auto& [fname, fvalue] : value.AsObject()) {
                    const FieldInfo* f = info->FindField(fname);
                    if (!f) return Fail(cwhere, "unknown field '" + fname + "'");
                    // Set before the read because DeferReference, called from within it, copies
                    // this text for later errors.
                    currentWhere_ = cwhere + ", field '" + fname + "'";
                    std::string err;
                    if (!f->read(self, fvalue, *this, err)) return Fail(currentWhere_, err);
                }
            } else {
                return Fail(cwhere, "unknown key '" + key + "'");
            }
        }
        return true;
    }

    // Finds a staged object by path, with a leading "@" choosing the templates. It looks only at
    // this file's objects, so a scene cannot refer to objects that are already running.
    GameObject* Resolve(std::string_view path) const {
        bool isTemplate = !path.empty() && path.front() == '@';
        if (isTemplate) path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        for (GameObject* r : isTemplate ? templates : roots) {
            if (r->Name() != head) continue;
            if (slash == std::string_view::npos) return r;
            // If this root lacks the rest of the path the search goes on, so of two roots named
            // "Room" the second can still supply "Room/Door".
            if (Transform* t = r->transform.Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    // Object keys hold no references.
    struct NullContext final : FieldContext {
        void DeferReference(std::string, std::function<bool(GameObject*, std::string&)>) override {}
    };

    Engine& engine_;
    std::string file_;
    std::string error_;
    std::string currentWhere_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Deferred> deferred_;
    std::map<std::string, const DataValue*, std::less<>> prefabs_;
    // The innermost placement is last, which is why DeferReference walks it backwards.
    std::vector<Placing> placing_;
    int depth_ = 0;  // objects being read, the current one included
};

namespace {
// Reads and stages a scene file; on failure logs one line naming the file and the fault.
std::unique_ptr<SceneReader> Stage(Engine& engine, const std::string& file) {
    // The document lives only inside this function, so everything the scene needs from it must be
    // copied into objects or deferred references before the return.
    std::string text, why;
    if (!ReadWholeFile(file, kMaxSceneFileBytes, text, why)) {
        Debug::LogError("scene file " + file + ": cannot be read: " + why);
        return nullptr;
    }
    std::string parseError;
    DataValue doc = DataValue::Parse(text, &parseError);
    if (!parseError.empty()) {
        Debug::LogError("scene file " + file + ": malformed JSON: " + parseError);
        return nullptr;
    }
    auto reader = std::make_unique<SceneReader>(engine, file);
    if (!reader->Read(doc)) {
        Debug::LogError("scene file " + reader->Error());
        return nullptr;
    }
    return reader;
}
}  // namespace

void Engine::ReadSceneList() {
    // Cleared first, so every early return below leaves an empty list and not the previous one.
    sceneList_.clear();
    if (assetsDir_.empty()) return;
    std::string file = assetsDir_ + "/scenes/scenes.json";
    std::string text, err;
    if (!ReadWholeFile(file, kMaxSceneFileBytes, text, err)) {
        // No list is a folder without scenes; anything else there is a fault.
        if (err != "no such file") Debug::LogError("scene list " + file + ": cannot be read: " + err);
        return;
    }
    err.clear();
    DataValue doc = DataValue::Parse(text, &err);
    const DataValue* list = doc.Find("scenes");
    if (!err.empty() || !list || !list->IsArray()) {
        Debug::LogError("scene list " + file + ": " + (err.empty() ? "expected {\"scenes\": [names...]}" : err));
        return;
    }
    // The position in the list is the build index. Entries that are not texts are skipped without
    // taking a number: ["A", 5, "B"] gives B index 1.
    for (const auto& n : list->AsArray())
        if (n.IsString()) sceneList_.push_back(n.AsString());
}

// Gives -1 for an unknown name; if a name is listed twice, the first position counts.
int Engine::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < sceneList_.size(); ++i)
        if (sceneList_[i] == name) return static_cast<int>(i);
    return -1;
}

bool Engine::RequestLoad(std::string_view name) {
    if (BuildIndexOf(name) < 0) {
        Debug::LogError("LoadScene: scene '" + std::string(name) + "' is not in the scene list");
        return false;
    }
    // Only notes the name; LoadPending does the work. A second request before then replaces the
    // first.
    pendingLoad_ = std::string(name);
    return true;
}

bool Engine::LoadPending() {
    if (pendingLoad_.empty()) return false;
    // The request is taken out and cleared before loading, because a hook or handler run by the
    // load may request another scene, and clearing afterwards would lose it.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    return LoadNow(name);
}

bool Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size())) {
        Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    pendingLoad_ = sceneList_[static_cast<size_t>(buildIndex)];
    return true;
}

bool Engine::RequestUnload(std::string_view name) {
    if (!activeScene_.IsValid() || activeScene_.name != name) {
        Debug::LogError("UnloadSceneAsync: scene '" + std::string(name) + "' is not loaded");
        return false;
    }
    // The name is only queued here, and the scene stays loaded when this returns.
    pendingUnload_.emplace_back(name);
    return true;
}

// Destroys the roots and templates that are not marked to be kept, frees them together, and then
// tells listeners.
void Engine::UnloadActiveScene() {
    std::vector<GameObject*> freed;
    // Walks a copy of the list, since destroying a root can change roots_ during the loop. The
    // destroying_ test passes over trees whose destruction has already begun.
    for (GameObject* r : std::vector<GameObject*>(roots_))
        if (!r->keptAlive_ && !r->destroying_) DestroyTree(*r, freed);
    for (GameObject* t : std::vector<GameObject*>(templates_))
        if (!t->keptAlive_ && !t->destroying_) DestroyTree(*t, freed);
    FreeObjects(freed);
    if (activeScene_.IsValid()) {
        // The active scene is reset before the event, so a listener that asks for it gets none,
        // while the event still carries the old one.
        Scene old = activeScene_;
        activeScene_ = {};
        sceneUnloaded_.Raise(old);
    }
}

bool Engine::LoadNow(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("LoadScene: scene '" + std::string(name) + "' is not in the scene list");
        return false;
    }
    // Staged before anything is unloaded: if the file is faulty, the running scene stays as it
    // was.
    auto reader = Stage(*this, assetsDir_ + "/scenes/" + std::string(name) + ".json");
    if (!reader) return false;
    UnloadActiveScene();
    // Scene and load time are set before AdoptScene because creation hooks run inside it and may
    // ask for them. The loaded event follows once those hooks have run.
    activeScene_ = {std::string(name), index};
    clock_.levelLoadTime = clock_.time;
    AdoptScene(reader->TakeObjects(), std::move(reader->roots), std::move(reader->templates));
    sceneLoaded_.Raise(activeScene_);
    return true;
}

// Adds a file's objects beside the running ones. It takes a file path and not a listed name,
// leaves the active scene unchanged and raises no loaded event.
bool Engine::LoadAdditive(const std::string& file) {
    auto reader = Stage(*this, file);
    if (!reader) return false;
    AdoptScene(reader->TakeObjects(), std::move(reader->roots), std::move(reader->templates));
    return true;
}

// Runs the full read, references included, then drops the result; faults are logged as for a real
// load.
bool Engine::CheckSceneFile(const std::string& file) { return Stage(*this, file) != nullptr; }

void Engine::AdoptScene(std::vector<std::unique_ptr<GameObject>> objects, std::vector<GameObject*> roots,
                        std::vector<GameObject*> templates) {
    // The engine takes ownership of all objects before any is marked or woken, so nothing below
    // works on an object it does not hold.
    for (auto& o : objects) AddObject(std::move(o));
    templates_.insert(templates_.end(), templates.begin(), templates.end());
    roots_.insert(roots_.end(), roots.begin(), roots.end());
    // Every new object counts as active before the first creation hook runs, so those hooks
    // can find each other by name.
    for (GameObject* r : roots) MarkActive(*r, true);
    // Walks the new roots only: those already in roots_ were woken earlier, and hooks may change
    // that list while this loop runs. Templates are never woken.
    for (GameObject* r : roots) WakeTree(*r);
}

// An object is active only if its parent is, its own switch is on and it is not a template. No
// hooks run here, so the whole tree can be marked first.
void Engine::MarkActive(GameObject& go, bool parentActive) {
    go.activeInHierarchy_ = parentActive && go.activeSelf_ && !go.template_;
    for (Transform* c : go.transform.children_) MarkActive(c->gameObject(), go.activeInHierarchy_);
}

void Engine::WakeTree(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    // The hooks may add components or switch the object off, so the loop uses an index, reads the
    // size anew and tests the flag before each component.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Awaken(*go.components_[i]);
        EnableIfReady(*go.components_[i]);
    }
    // Children wake after all of the parent's components. Each call tests the child's own flag, so
    // a hook that switched it off keeps it asleep.
    for (size_t i = 0; i < go.transform.children_.size(); ++i) WakeTree(go.transform.children_[i]->gameObject());
}

}  // namespace engine
