/*
 * Turns JSON files into an AnimationLibrary in two passes. LoadAnimationLibrary gathers the texts
 * of a folder and passes them to ParseAnimationLibrary, which lets one Loader Read each source and
 * then Resolve once. Reading checks each record by itself and files it with its origin; resolving
 * links names that may lie in other files, so it must wait until the last source is read. A fault
 * is thrown as a JsonFault from wherever it is found and ends the whole load, leaving an error
 * text and no library.
 */
#include "engine/anim/AnimationLoader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonReader.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string Join(const std::string& path, const std::string& key) {
    return JsonJoin(path, key);
}

std::string Index(const std::string& path, std::size_t i) {
    return JsonIndex(path, i);
}

// A value as the animation faults show it: its JSON, cut short.
std::string Describe(const Json& value) {
    std::string text = value.dump();
    // A text of 41 characters keeps its first 37 and gains three dots, 40 in all; one of exactly
    // 40 is shown whole.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Clip times and key values are multiplied in play, so larger numbers are out of range.
constexpr double MaxAnimationNumber = 1e9;

// Field access within one file; every fault names the file and the JSON path of the value.
class Reader : public JsonReader {
public:
    explicit Reader(std::string file) : JsonReader(std::move(file), MaxAnimationNumber) {}
};

// Where a record was written, for faults found when names are resolved.
struct Origin {
    std::string file;
    std::string path;
};

// The controller is still writable here because Resolve fills in the clip of each state; the
// library later receives it as const.
struct ControllerEntry {
    std::shared_ptr<AnimatorController> controller;
    Origin origin;
    std::vector<std::string> statePaths;  // where each state's clip name is written
};

struct OverrideEntry {
    std::shared_ptr<AnimatorOverrideSet> set;
    Origin origin;
    std::string controllerName;
    std::vector<std::pair<std::string, std::string>> clips;  // controller clip -> clip name
};

struct ClipEntry {
    std::shared_ptr<AnimationClip> clip;
    Origin origin;
    std::string skeleton;  // optional: the bones the tracks must name
};

struct SkeletonEntry {
    std::shared_ptr<SkeletonDefinition> skeleton;
    Origin origin;
};

// Collects records by kind across the sources. Read may run many times, Resolve once after the
// last of them. The records are shared with the library, so Resolve works on the very objects the
// library will hold.
class Loader {
public:
    void Read(const AnimationSource& source) {
        Reader reader(source.file);
        Json root;
        std::string error;
        if (!ParseJsonText(source.text, root, error)) {
            reader.Fail("", "not valid JSON: " + error);
        }
        reader.Object(root, "", {"skeletons", "clips", "controllers", "overrideSets"});
        // The order of these four lists is free: a record that names one of another kind is
        // checked in Resolve. Within one controller the order of sections does count.
        ReadList(reader, root, "skeletons",
                 [&](const Json& v, const std::string& p) { ReadSkeleton(reader, v, p); });
        ReadList(reader, root, "clips", [&](const Json& v, const std::string& p) { ReadClip(reader, v, p); });
        ReadList(reader, root, "controllers",
                 [&](const Json& v, const std::string& p) { ReadController(reader, v, p); });
        ReadList(reader, root, "overrideSets",
                 [&](const Json& v, const std::string& p) { ReadOverrideSet(reader, v, p); });
    }

    // Links the names in the order clips, controllers, override sets, then builds the library. The
    // maps run in name order, so of several faults of one kind the first by name is the one
    // reported, whatever file it came from.
    std::unique_ptr<AnimationLibrary> Resolve() {
        for (auto& [name, entry] : _clips) {
            // A clip that names no skeleton keeps its track names unchecked.
            if (entry.skeleton.empty()) {
                continue;
            }
            Reader reader(entry.origin.file);
            auto skeleton = _skeletons.find(entry.skeleton);
            if (skeleton == _skeletons.end()) {
                reader.Fail(Join(entry.origin.path, "skeleton"), "unknown skeleton '" + entry.skeleton + "'");
            }
            for (const AnimationTrack& track : entry.clip->tracks) {
                // "." stands for the animated object itself and is no bone, so it passes with any
                // skeleton.
                if (track.bone != "." && skeleton->second.skeleton->FindBone(track.bone) == nullptr) {
                    reader.Fail(Join(Join(entry.origin.path, "tracks"), track.bone),
                                "skeleton '" + entry.skeleton + "' has no bone '" + track.bone + "'");
                }
            }
        }
        for (auto& [name, entry] : _controllers) {
            Reader reader(entry.origin.file);
            for (std::size_t i = 0; i < entry.controller->states.size(); ++i) {
                AnimatorState& state = entry.controller->states[i];
                // statePaths was filled in step with states, so index i gives the place in the
                // file where this state's clip name stands.
                state.clip = FindClip(reader, state.clipName, entry.statePaths[i]);
            }
        }
        for (auto& [name, entry] : _overrides) {
            Reader reader(entry.origin.file);
            auto controller = _controllers.find(entry.controllerName);
            if (controller == _controllers.end()) {
                reader.Fail(Join(entry.origin.path, "controller"),
                            "unknown controller '" + entry.controllerName + "'");
            }
            // This is the same object whose states received their clips in the loop above, not a
            // copy.
            entry.set->controller = controller->second.controller;
            for (const auto& [replaced, clipName] : entry.clips) {
                std::string at = Join(Join(entry.origin.path, "clips"), replaced);
                const auto& states = controller->second.controller->states;
                // Older clang cannot capture a structured binding.
                const std::string& clip = replaced;
                // An override is keyed by the clip it replaces, not by the state. Replacing "walk"
                // with "limp" needs a state whose clip is "walk"; if two states play it, the one
                // entry stands for both.
                if (std::none_of(states.begin(), states.end(),
                                 [&clip](const AnimatorState& s) { return s.clipName == clip; })) {
                    reader.Fail(at,
                                "controller '" + entry.controllerName + "' plays no clip '" + replaced + "'");
                }
                entry.set->clips[replaced] = FindClip(reader, clipName, at);
            }
        }
        auto library = std::make_unique<AnimationLibrary>();
        for (auto& [name, entry] : _skeletons) {
            library->Add(std::shared_ptr<const SkeletonDefinition>(entry.skeleton));
        }
        for (auto& [name, entry] : _clips) {
            library->Add(std::shared_ptr<const AnimationClip>(entry.clip));
        }
        for (auto& [name, entry] : _controllers) {
            library->Add(std::shared_ptr<const AnimatorController>(entry.controller));
        }
        for (auto& [name, entry] : _overrides) {
            library->Add(std::shared_ptr<const AnimatorOverrideSet>(entry.set));
        }
        return library;
    }

private:
    // An absent list counts as an empty one, so a file may hold just one kind of record. Each
    // entry is read with its path, built from the key and its index, for use in faults.
    template <class F>
    void ReadList(const Reader& reader, const Json& root, const char* key, F read) {
        if (!reader.Has(root, key)) {
            return;
        }
        const Json& list = reader.Array(root.at(key), key);
        for (std::size_t i = 0; i < list.size(); ++i) {
            read(list[i], Index(key, i));
        }
    }

    // Refuses a name already taken in this map by any source read so far, the current one
    // included. Call it before the record is stored, because the assignment by name at the end of
    // each record's reading would replace the earlier record without a word. Each kind has its own
    // map, so a clip and a controller may share a name.
    template <class Map>
    void Claim(const Reader& reader, Map& map, const std::string& name, const std::string& path,
               const char* what) {
        if (auto found = map.find(name); found != map.end()) {
            reader.Fail(Join(path, "name"), std::string(what) + " '" + name + "' is already defined in " +
                                                found->second.origin.file + " at " +
                                                found->second.origin.path);
        }
    }

    // Call it once all sources are read, as a clip in a later file would count as unknown before
    // that. Callers asking for the same name share one clip object.
    std::shared_ptr<const AnimationClip> FindClip(const Reader& reader, const std::string& name,
                                                  const std::string& path) {
        auto found = _clips.find(name);
        if (found == _clips.end()) {
            reader.Fail(path, "unknown clip '" + name + "'");
        }
        return found->second.clip;
    }

    void ReadSkeleton(const Reader& reader, const Json& value, const std::string& path) {
        reader.Object(value, path, {"name", "bones"});
        auto skeleton = std::make_shared<SkeletonDefinition>();
        skeleton->name = reader.String(value, path, "name");
        Claim(reader, _skeletons, skeleton->name, path, "skeleton");
        const Json& bones = reader.Array(reader.Field(value, path, "bones"), Join(path, "bones"));
        for (std::size_t i = 0; i < bones.size(); ++i) {
            std::string at = Index(Join(path, "bones"), i);
            reader.Object(bones[i], at, {"name", "parts", "pivot"});
            SkeletonBone bone;
            bone.name = reader.String(bones[i], at, "name");
            // "." is refused too, since a track uses it for the animated object and a bone of that
            // name could not be told apart from it. FindBone sees the bones stored so far, which
            // makes a repeated name fail at its second place.
            if (bone.name == "." || skeleton->FindBone(bone.name) != nullptr) {
                reader.Fail(Join(at, "name"), "bone '" + bone.name + "' is already named in this skeleton");
            }
            if (reader.Has(bones[i], "parts")) {
                const Json& parts = reader.Array(bones[i].at("parts"), Join(at, "parts"));
                // An empty list is a fault rather than a request for the default below, which
                // applies when the key is absent.
                if (parts.empty()) {
                    reader.Fail(Join(at, "parts"), "must name at least one part");
                }
                for (std::size_t p = 0; p < parts.size(); ++p) {
                    bone.parts.push_back(reader.String(parts[p], Index(Join(at, "parts"), p)));
                }
            } else {
                bone.parts.push_back(bone.name);
            }
            if (reader.Has(bones[i], "pivot")) {
                bone.pivot = reader.Vec3(bones[i].at("pivot"), Join(at, "pivot"));
            }
            skeleton->bones.push_back(std::move(bone));
        }
        _skeletons[skeleton->name] = SkeletonEntry{skeleton, {reader.File(), path}};
    }

    // Reads one channel and ensures that its keys are not empty, lie within 0 to length and do not
    // go back in time. The clip's length must be known first, so ReadClip reads it before the
    // tracks.
    std::vector<AnimationKey> ReadKeys(const Reader& reader, const Json& value, const std::string& path,
                                       float length) {
        const Json& keys = reader.Array(value, path);
        if (keys.empty()) {
            reader.Fail(path, "needs at least one key");
        }
        std::vector<AnimationKey> result;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::string at = Index(path, i);
            // The shape is checked first because the lines below index elements 0 and 1 directly.
            if (!keys[i].is_array() || keys[i].size() != 2) {
                reader.Fail(at, "expected [time, [x, y, z]], found " + Describe(keys[i]));
            }
            AnimationKey key;
            key.time = reader.Float(keys[i][0], Index(at, 0));
            key.value = reader.Vec3(keys[i][1], Index(at, 1));
            if (key.time < 0.0f || key.time > length) {
                reader.Fail(Index(at, 0), "time " + Describe(keys[i][0]) + " is outside the clip (0 to " +
                                              Describe(Json(length)) + ")");
            }
            // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5, 0.4 fails at the second key.
            if (!result.empty() && key.time < result.back().time) {
                reader.Fail(Index(at, 0), "keys must be in time order");
            }
            result.push_back(key);
        }
        return result;
    }

    void ReadClip(const Reader& reader, const Json& value, const std::string& path) {
        reader.Object(value, path, {"name", "length", "loop", "skeleton", "tracks", "events"});
        auto clip = std::make_shared<AnimationClip>();
        clip->name = reader.String(value, path, "name");
        Claim(reader, _clips, clip->name, path, "clip");
        clip->length = reader.Float(value, path, "length");
        // Written as a negation so that NaN, for which the comparison is false, is refused as
        // well. ClipTime takes the remainder by the length when looping and needs it above 0.
        if (!(clip->length > 0.0f)) {
            reader.Fail(Join(path, "length"), "must be above 0");
        }
        clip->loop = reader.BoolOr(value, path, "loop", false);
        std::string skeleton;
        if (reader.Has(value, "skeleton")) {
            skeleton = reader.String(value, path, "skeleton");
        }
        if (reader.Has(value, "tracks")) {
            const Json& tracks = value.at("tracks");
            if (!tracks.is_object()) {
                reader.Fail(Join(path, "tracks"),
                            "expected an object of bone tracks, found " + Describe(tracks));
            }
            // nlohmann::json keeps object members sorted by key, so the track indices follow the
            // bone names and not the order in the file. With "leg" written before "arm", arm still
            // becomes track 0.
            for (const auto& item : tracks.items()) {
                std::string at = Join(Join(path, "tracks"), item.key());
                reader.Object(item.value(), at, {"position", "rotation", "scale"});
                AnimationTrack track;
                track.bone = item.key();
                // An absent channel leaves the track's vector empty, which means rest; a track
                // with none of the three would have no effect.
                if (item.value().empty()) {
                    reader.Fail(at, "needs a position, rotation or scale channel");
                }
                if (reader.Has(item.value(), "position")) {
                    track.position =
                        ReadKeys(reader, item.value().at("position"), Join(at, "position"), clip->length);
                }
                if (reader.Has(item.value(), "rotation")) {
                    track.rotation =
                        ReadKeys(reader, item.value().at("rotation"), Join(at, "rotation"), clip->length);
                }
                if (reader.Has(item.value(), "scale")) {
                    track.scale = ReadKeys(reader, item.value().at("scale"), Join(at, "scale"), clip->length);
                }
                clip->tracks.push_back(std::move(track));
            }
            // Runs after the last track is added, since it sizes the spans and shared samples by
            // the number of tracks. A clip without "tracks" has nothing to prepare: its vectors
            // are empty and so match.
            clip->Prepare();
        }
        if (reader.Has(value, "events")) {
            const Json& events = reader.Array(value.at("events"), Join(path, "events"));
            for (std::size_t i = 0; i < events.size(); ++i) {
                std::string at = Index(Join(path, "events"), i);
                reader.Object(events[i], at, {"name", "time", "normalizedTime", "string", "float"});
                AnimationEvent event;
                event.name = reader.String(events[i], at, "name");
                bool absolute = reader.Has(events[i], "time");
                // The two flags are equal when both keys are there or both are missing. Either way
                // the time would be unclear, so one test covers both faults.
                if (absolute == reader.Has(events[i], "normalizedTime")) {
                    reader.Fail(at, "needs exactly one of \"time\" and \"normalizedTime\"");
                }
                const char* key = absolute ? "time" : "normalizedTime";
                float time = reader.Float(events[i], at, key);
                // A normalized time is a fraction of the clip and runs from 0 to 1, both ends
                // included. With a length of 2, a normalizedTime of 0.25 is stored as 0.5 seconds.
                float limit = absolute ? clip->length : 1.0f;
                if (time < 0.0f || time > limit) {
                    reader.Fail(Join(at, key), Describe(events[i].at(key)) + " is outside the clip");
                }
                event.time = absolute ? time : time * clip->length;
                if (reader.Has(events[i], "string")) {
                    event.stringParameter = reader.String(events[i], at, "string");
                }
                event.floatParameter = reader.FloatOr(events[i], at, "float", 0.0f);
                clip->events.push_back(std::move(event));
            }
            // Events may be written in any order, but the clip promises them sorted. The sort is
            // stable, so events at the same time keep their order in the file.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        _clips[clip->name] = ClipEntry{clip, {reader.File(), path}, skeleton};
    }

    static AnimatorParameterType ParameterType(const Reader& reader, const std::string& text,
                                               const std::string& path) {
        if (text == "bool") {
            return AnimatorParameterType::Bool;
        }
        if (text == "trigger") {
            return AnimatorParameterType::Trigger;
        }
        if (text == "float") {
            return AnimatorParameterType::Float;
        }
        // The function ends here without a return value, so it counts on Fail to throw and not
        // come back.
        reader.Fail(path, "unknown type '" + text + "' (bool, trigger or float)");
    }

    // Searches the states added so far, so its callers run it after the last state is read. The
    // index it returns is 0 or above.
    static int StateIndex(const Reader& reader, const AnimatorController& controller, const std::string& name,
                          const std::string& path) {
        int index = controller.FindState(name);
        if (index < 0) {
            reader.Fail(path, "unknown state '" + name + "'");
        }
        return index;
    }

    // Reads one condition, whose permitted operator depends on the parameter's declared type. The
    // controller's parameters must be complete by then, because the name is turned into an index
    // here.
    AnimatorCondition ReadCondition(const Reader& reader, const AnimatorController& controller,
                                    const Json& value, const std::string& path) {
        reader.Object(value, path, {"parameter", "equals", "greater", "less"});
        std::string name = reader.String(value, path, "parameter");
        AnimatorCondition condition;
        condition.parameter = controller.FindParameter(name);
        if (condition.parameter < 0) {
            reader.Fail(Join(path, "parameter"), "unknown parameter '" + name + "'");
        }
        AnimatorParameterType type = controller.parameters[condition.parameter].type;
        // Counting the operators catches a condition that gives two at once, such as "greater"
        // with "less"; a single condition holds one comparison.
        int operators = static_cast<int>(reader.Has(value, "equals")) +
                        static_cast<int>(reader.Has(value, "greater")) +
                        static_cast<int>(reader.Has(value, "less"));
        switch (type) {
            case AnimatorParameterType::Trigger:
                if (operators != 0) {
                    reader.Fail(path, "trigger '" + name + "' takes no \"equals\", \"greater\" or \"less\"");
                }
                condition.mode = AnimatorConditionMode::Trigger;
                break;
            case AnimatorParameterType::Bool:
                if (operators != 1 || !reader.Has(value, "equals")) {
                    reader.Fail(path, "bool '" + name + "' needs \"equals\": true or false");
                }
                condition.mode = AnimatorConditionMode::Equals;
                condition.value = reader.Bool(value.at("equals"), Join(path, "equals"));
                break;
            case AnimatorParameterType::Float:
                if (operators != 1 || reader.Has(value, "equals")) {
                    reader.Fail(path, "float '" + name + "' needs one of \"greater\" or \"less\"");
                }
                // The test above left exactly one of the two keys, so the absence of "greater"
                // means "less".
                condition.mode = reader.Has(value, "greater") ? AnimatorConditionMode::Greater
                                                              : AnimatorConditionMode::Less;
                condition.threshold = reader.Float(
                    value, path, condition.mode == AnimatorConditionMode::Greater ? "greater" : "less");
                break;
        }
        return condition;
    }

    // Reads the sections in the order parameters, states, default state, transitions, since later
    // ones look up names from earlier ones: a state may name a speed parameter, and a transition
    // names states and parameters. Clip names are left for Resolve.
    void ReadController(const Reader& reader, const Json& value, const std::string& path) {
        reader.Object(value, path, {"name", "parameters", "states", "defaultState", "transitions"});
        auto controller = std::make_shared<AnimatorController>();
        ControllerEntry entry;
        controller->name = reader.String(value, path, "name");
        Claim(reader, _controllers, controller->name, path, "controller");

        if (reader.Has(value, "parameters")) {
            const Json& parameters = reader.Array(value.at("parameters"), Join(path, "parameters"));
            for (std::size_t i = 0; i < parameters.size(); ++i) {
                std::string at = Index(Join(path, "parameters"), i);
                reader.Object(parameters[i], at, {"name", "type", "default"});
                AnimatorParameter parameter;
                parameter.name = reader.String(parameters[i], at, "name");
                parameter.id = Animator::StringToHash(parameter.name);
                if (controller->FindParameter(parameter.name) >= 0) {
                    reader.Fail(Join(at, "name"), "parameter '" + parameter.name + "' is already declared");
                }
                // Two different names can hash to the same id, and a lookup by id could then not
                // tell them apart. The name is compared first so that a plain repeat gets the
                // clearer message.
                if (controller->FindParameter(parameter.id) >= 0) {
                    reader.Fail(Join(at, "name"),
                                "parameter '" + parameter.name + "' has the id of another one");
                }
                parameter.type =
                    ParameterType(reader, reader.String(parameters[i], at, "type"), Join(at, "type"));
                if (reader.Has(parameters[i], "default")) {
                    const Json& fallback = parameters[i].at("default");
                    switch (parameter.type) {
                        case AnimatorParameterType::Float:
                            parameter.defaultValue = reader.Float(fallback, Join(at, "default"));
                            break;
                        case AnimatorParameterType::Bool:
                            // defaultValue is a number for both types, so true is kept as 1 and
                            // false as 0.
                            parameter.defaultValue = reader.Bool(fallback, Join(at, "default")) ? 1.0f : 0.0f;
                            break;
                        case AnimatorParameterType::Trigger:
                            reader.Fail(Join(at, "default"), "a trigger starts unset and takes no default");
                    }
                }
                controller->parameters.push_back(std::move(parameter));
            }
        }

        const Json& states = reader.Array(reader.Field(value, path, "states"), Join(path, "states"));
        if (states.empty()) {
            reader.Fail(Join(path, "states"), "needs at least one state");
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string at = Index(Join(path, "states"), i);
            reader.Object(states[i], at, {"name", "clip", "speed", "speedParameter"});
            AnimatorState state;
            state.name = reader.String(states[i], at, "name");
            // "*" is refused as a state name because a transition's "from" uses it for any state.
            if (state.name == "*" || controller->FindState(state.name) >= 0) {
                reader.Fail(Join(at, "name"), "state '" + state.name + "' is already declared");
            }
            state.clipName = reader.String(states[i], at, "clip");
            state.speed = reader.FloatOr(states[i], at, "speed", 1.0f);
            if (state.speed < 0.0f) {
                reader.Fail(Join(at, "speed"), "must not be negative");
            }
            if (reader.Has(states[i], "speedParameter")) {
                std::string name = reader.String(states[i], at, "speedParameter");
                state.speedParameter = controller->FindParameter(name);
                // The index is tested before it is used: an unknown name gives a negative one, and
                // the || stops there.
                if (state.speedParameter < 0 ||
                    controller->parameters[state.speedParameter].type != AnimatorParameterType::Float) {
                    reader.Fail(Join(at, "speedParameter"), "'" + name + "' is no float parameter");
                }
            }
            controller->states.push_back(std::move(state));
            // Pushed once per state, right after it, to keep the two lists the same length for
            // Resolve.
            entry.statePaths.push_back(Join(at, "clip"));
        }
        controller->defaultState = StateIndex(reader, *controller, reader.String(value, path, "defaultState"),
                                              Join(path, "defaultState"));

        if (reader.Has(value, "transitions")) {
            const Json& transitions = reader.Array(value.at("transitions"), Join(path, "transitions"));
            for (std::size_t i = 0; i < transitions.size(); ++i) {
                std::string at = Index(Join(path, "transitions"), i);
                const Json& t = transitions[i];
                reader.Object(
                    t, at,
                    {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf", "except"});
                AnimatorTransition transition;
                std::string from = reader.String(t, at, "from");
                // -1 marks a transition from any state. "to" has no such form: no state can be
                // named "*", so StateIndex refuses it there.
                transition.from = from == "*" ? -1 : StateIndex(reader, *controller, from, Join(at, "from"));
                transition.to = StateIndex(reader, *controller, reader.String(t, at, "to"), Join(at, "to"));
                if (reader.Has(t, "conditions")) {
                    const Json& conditions = reader.Array(t.at("conditions"), Join(at, "conditions"));
                    for (std::size_t c = 0; c < conditions.size(); ++c) {
                        transition.conditions.push_back(ReadCondition(reader, *controller, conditions[c],
                                                                      Index(Join(at, "conditions"), c)));
                    }
                }
                if (reader.Has(t, "exitTime")) {
                    float exitTime = reader.Float(t, at, "exitTime");
                    if (exitTime < 0.0f) {
                        reader.Fail(Join(at, "exitTime"), "must not be negative");
                    }
                    transition.exitTime = exitTime;
                }
                // A transition may have conditions, an exit time or both. An empty "conditions"
                // list counts as none.
                if (transition.conditions.empty() && !transition.exitTime) {
                    reader.Fail(at, "needs conditions or an exit time (it would fire every frame)");
                }
                transition.duration = reader.FloatOr(t, at, "duration", 0.0f);
                if (transition.duration < 0.0f) {
                    reader.Fail(Join(at, "duration"), "must not be negative");
                }
                transition.canTransitionToSelf = reader.BoolOr(t, at, "canTransitionToSelf", false);
                if (reader.Has(t, "except")) {
                    // from is -1 for "*" alone, so 0 and above means a named start state, which
                    // leaves nothing to except.
                    if (transition.from >= 0) {
                        reader.Fail(Join(at, "except"),
                                    "only a transition from any state (\"*\") has exceptions");
                    }
                    const Json& except = reader.Array(t.at("except"), Join(at, "except"));
                    for (std::size_t e = 0; e < except.size(); ++e) {
                        std::string ep = Index(Join(at, "except"), e);
                        transition.except.push_back(
                            StateIndex(reader, *controller, reader.String(except[e], ep), ep));
                    }
                }
                // Writing false beside a named "from" is accepted, as it equals the default; just
                // true is refused.
                if (transition.from >= 0 && transition.canTransitionToSelf) {
                    reader.Fail(Join(at, "canTransitionToSelf"),
                                "only a transition from any state (\"*\") takes it");
                }
                controller->transitions.push_back(std::move(transition));
            }
        }
        entry.controller = controller;
        entry.origin = {reader.File(), path};
        _controllers[controller->name] = std::move(entry);
    }

    // Checks the shape and keeps the names. Whether the controller exists, plays the replaced
    // clips and has known replacements for them is left to Resolve, so the set may lie in a file
    // read before the controller's.
    void ReadOverrideSet(const Reader& reader, const Json& value, const std::string& path) {
        reader.Object(value, path, {"name", "controller", "clips"});
        OverrideEntry entry;
        entry.set = std::make_shared<AnimatorOverrideSet>();
        entry.set->name = reader.String(value, path, "name");
        Claim(reader, _overrides, entry.set->name, path, "override set");
        entry.controllerName = reader.String(value, path, "controller");
        const Json& clips = reader.Field(value, path, "clips");
        if (!clips.is_object()) {
            reader.Fail(Join(path, "clips"), "expected an object of clip names, found " + Describe(clips));
        }
        for (const auto& item : clips.items()) {
            entry.clips.emplace_back(item.key(),
                                     reader.String(item.value(), Join(Join(path, "clips"), item.key())));
        }
        entry.origin = {reader.File(), path};
        std::string name = entry.set->name;
        _overrides[name] = std::move(entry);
    }

    std::map<std::string, SkeletonEntry> _skeletons;
    std::map<std::string, ClipEntry> _clips;
    std::map<std::string, ControllerEntry> _controllers;
    std::map<std::string, OverrideEntry> _overrides;
};

}  // namespace

// The result holds either a library or an error text. With no sources it is an empty library and
// no error. The order of the sources decides which of two equal names is reported: the one read
// second.
AnimationLoadResult ParseAnimationLibrary(const std::vector<AnimationSource>& sources) {
    AnimationLoadResult result;
    try {
        Loader loader;
        for (const AnimationSource& source : sources) {
            loader.Read(source);
        }
        result.library = loader.Resolve();
    } catch (const JsonFault& error) {
        // Only a JsonFault is turned into an error text here; other exceptions pass through to the
        // caller.
        result.library = nullptr;
        result.error = error.what();
    }
    return result;
}

// Reads the .json files below the folder, subfolders included, and stops at the first one that
// cannot be read, before any parsing.
AnimationLoadResult LoadAnimationLibrary(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    AnimationLoadResult result;
    std::error_code code;
    if (!fs::is_directory(folder, code)) {
        result.error = folder.string() + ": animation folder not found";
        return result;
    }
    std::vector<fs::path> files;
    // Opening and advancing the iterator report trouble through code instead of throwing. An error
    // ends the loop just as the end does, so the test after it tells the two apart and keeps a
    // partial list from being loaded.
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        // The extension is compared exactly, so walk.JSON is passed over.
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    if (code) {
        result.error = folder.string() + ": " + code.message();
        return result;
    }
    // Directory iteration has no fixed order. Sorting makes the load, and the fault reported
    // first, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<AnimationSource> sources;
    for (const fs::path& file : files) {
        std::string text;
        std::string error;
        if (!ReadTextFile(file, text, error)) {
            result.error = file.string() + ": " + error;
            return result;
        }
        sources.push_back({file.string(), std::move(text)});
    }
    return ParseAnimationLibrary(sources);
}

}  // namespace engine
