/*
 * Builds one GameContent from the JSON files under an assets directory, checking values and the
 * references between files as it goes. Stages() lists the files in dependency order, Run() parses
 * one and passes it to its reading method, and those methods append to the shared _content, where
 * later stages look up models, projectiles and units by name. A broken rule is thrown as a
 * JsonFault, which Run() records as a message. Load() stops at the first such fault, while
 * Validate() carries on to report one fault per file and skips files whose dependencies failed.
 * Both move their result out of the loader, so a loader serves a single call.
 */
#include "game/content/ContentLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engine/core/JsonFile.h"
#include "engine/core/JsonReader.h"
#include "game/content/ArtReader.h"

namespace game {

namespace {

using Json = nlohmann::json;

// An enemy's sellNumber must lie in 0..14, and ReadLevels lets a cell be taken once, so a level
// can hold at most 15 enemies.
constexpr int EnemyCellCount = 15;
// ReadLevels refuses a shorter list before it looks at any level.
constexpr int MinLevelCount = 31;
// ReadUnits requires units with these three names in units.json. Renaming one there means changing
// it here too, or the load fails. The two starting units must also have the attack type of their
// role.
constexpr const char* StartedMeleeUnit = "VRAPTOR";
constexpr const char* StartedRangeUnit = "BLACKHAWK";
constexpr const char* BayraktarUnit = "TU-222";
// A battle must end in hits a player would sit through: the sturdiest unit has to fall to this many hits
// of the weakest. The shipped units need under 2,000, so enemies made ten times sturdier for a balance
// trial still pass. It also keeps every hit visible in a health kept as a float, whose rounding step is
// far below the 1/20,000th of the health a hit then takes at least.
constexpr double MaxHitsToFell = 20000.0;
// The most health a unit may have: a side's health is summed in a float, which counts every point only up
// to 2^24, and a full grid of 15 such units stays below that. The shipped units have at most 12,800.
constexpr int MaxHealth = 1000000;
// A level's factor on its enemies' health and damage: a fine step between two armies, not a new army.
constexpr float MinEnemyScale = 0.1f;
constexpr float MaxEnemyScale = 10.0f;

using engine::JsonFault;

// These four wrappers only shorten the engine's helpers, so that messages built here quote names
// and spell paths the same way as those built by the reader itself.
std::string Quote(std::string_view text) {
    return engine::JsonQuote(text);
}

std::string Join(const std::string& path, std::string_view key) {
    return engine::JsonJoin(path, key);
}

std::string Index(const std::string& path, size_t i) {
    return engine::JsonIndex(path, i);
}

std::string Describe(const Json& value) {
    return engine::JsonDescribe(value);
}

// The shared field reader plus the rules that keep a level playable and the economy sane.
class Reader : public engine::JsonReader {
public:
    using JsonReader::JsonReader;

    // Checks a value that was already read, so the caller passes the full path. The comparison is
    // negated so that NaN, which compares false with everything, fails as well. No upper limit
    // applies here, unlike in Above and AtLeast.
    void Positive(float value, const std::string& path) const {
        if (!(value > 0.0f)) {
            std::ostringstream out;
            out << value << " must be above 0";
            Fail(path, out.str());
        }
    }

    // `why` tells the designer what the value would do to a game.
    float Above(const Json& object, const std::string& path, const char* key, float minimum,
                const char* why) const {
        // The minimum itself is refused: with a minimum of 0, a value of 0 fails and 0.5 passes.
        // Writing the test as a negated "greater than" also turns NaN away.
        float value = Float(object, path, key);
        if (!(value > minimum)) {
            Fail(Join(path, key), Number(value) + " must be above " + Number(minimum) + " (" + why + ")");
        }
        // The lower bound is settled by now, so only the upper one is left: 1e9 passes, 2e9 does
        // not.
        return AtMost(value, Join(path, key));
    }

    float AtLeast(const Json& object, const std::string& path, const char* key, float minimum,
                  const char* why) const {
        // Differs from Above only in accepting the minimum itself, for values where zero is
        // meaningful, such as a level reward of 0.
        float value = Float(object, path, key);
        if (!(value >= minimum)) {
            Fail(Join(path, key), Number(value) + " must be at least " + Number(minimum) + " (" + why + ")");
        }
        return AtMost(value, Join(path, key));
    }

    int IntAtLeast(const Json& object, const std::string& path, const char* key, int minimum,
                   const char* why) const {
        // The lower bound is compared as integers, so it is exact for every int.
        int value = Int(object, path, key);
        if (value < minimum) {
            Fail(Join(path, key),
                 std::to_string(value) + " must be at least " + std::to_string(minimum) + " (" + why + ")");
        }
        // The cap is shared with the float fields, so the value passes through a float. A number
        // whose float is above 1e9 throws before the cast back, so the cast cannot overflow an
        // int. Whole numbers up to 2^24 = 16777216 survive the round trip exactly; larger ones
        // come back as the nearest float.
        return static_cast<int>(AtMost(static_cast<float>(value), Join(path, key)));
    }

    // Far beyond any tuning; sums and products of larger values overflow in play.
    static constexpr float MaxAmount = 1e9f;

private:
    // A stream prints up to six significant digits without trailing zeros, so 0.5 reads "0.5" and
    // the cap reads "1e+09", where std::to_string would give "0.500000".
    static std::string Number(float value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Looks at the upper side only. NaN would slip through this comparison, so callers must have
    // refused it with their own lower bound first.
    float AtMost(float value, const std::string& path) const {
        if (value > MaxAmount) {
            Fail(path,
                 Number(value) + " is above " + Number(MaxAmount) + ", more than a game can count with");
        }
        return value;
    }
};

// The rows must stay in the order of the enum's values (None 0, Melee 1, Range 2), because
// messages get a name back by using the value as an index into this table.
constexpr std::pair<const char*, AttackType> AttackTypeNames[] = {
    {"None", AttackType::None}, {"Melee", AttackType::Melee}, {"Range", AttackType::Range}};
// NationName indexes this table by the enum value, so the order of the rows must follow the enum.
// ReadNations also walks it to demand a row for each nation, so adding a nation here makes
// nations.json fail until it has one too.
constexpr std::pair<const char*, NationType> NationTypeNames[] = {
    {"Ukraine", NationType::Ukraine}, {"Chine", NationType::Chine},   {"Cheh", NationType::Cheh},
    {"German", NationType::German},   {"France", NationType::France}, {"UK", NationType::UK},
    {"USA", NationType::USA},         {"Tyrkey", NationType::Tyrkey}};
// This loader does not index this table by value; it only hands it to EnumField to turn text into
// a value.
constexpr std::pair<const char*, EnvironnementType> EnvironnementTypeNames[] = {
    {"Default", EnvironnementType::Default},
    {"Dust", EnvironnementType::Dust},
    {"Snow", EnvironnementType::Snow}};
constexpr std::pair<const char*, UnitModel::Skeleton> SkeletonNames[] = {
    {"Humanoid", UnitModel::Skeleton::Humanoid},
    {"Vehicle", UnitModel::Skeleton::Vehicle},
    {"Aircraft", UnitModel::Skeleton::Aircraft},
    {"None", UnitModel::Skeleton::None}};
// ReadModel indexes this table by the shape's value when it names a shape in a message, so rows
// and enum values must stay in the same order.
constexpr std::pair<const char*, ModelPart::Shape> ShapeNames[] = {{"box", ModelPart::Shape::Box},
                                                                   {"cylinder", ModelPart::Shape::Cylinder},
                                                                   {"sphere", ModelPart::Shape::Sphere}};
constexpr std::pair<const char*, ModelPart::Group> GroupNames[] = {{"body", ModelPart::Group::Body},
                                                                   {"live", ModelPart::Group::Live},
                                                                   {"wreck", ModelPart::Group::Wreck},
                                                                   {"battle", ModelPart::Group::Battle}};
constexpr std::pair<const char*, Nation::Flag::Direction> DirectionNames[] = {
    {"horizontal", Nation::Flag::Direction::Horizontal}, {"vertical", Nation::Flag::Direction::Vertical}};
constexpr std::pair<const char*, Nation::Emblem::Shape> EmblemNames[] = {
    {"circle", Nation::Emblem::Shape::Circle}, {"star", Nation::Emblem::Shape::Star}};

// Expects a value that came from NationTypeNames, as there is no bounds check on the index.
const char* NationName(NationType type) {
    return NationTypeNames[static_cast<int>(type)].first;
}

// A file that cannot be read or parsed becomes a JsonFault with an empty path, meaning the file as
// a whole. Run then handles it just like a broken rule inside the file.
Json ParseFile(const std::filesystem::path& path, const std::string& file) {
    Json json;
    std::string error;
    if (!engine::ReadJsonFile(path, json, error)) {
        throw JsonFault(file, "", error);
    }
    return json;
}

// A unit as read from units.json, before names are resolved.
struct PendingUnit {
    // Empty when the file has null, which marks the last stage of a line. ReadUnits looks the name
    // up only after all units are read, since it may belong to a unit further down the list.
    std::string nextStage;
    // Resolved against the models already in the content, through ResolveModel.
    std::string modelTemplate;
    // Empty when the file has null, which ReadUnits accepts only for units that are not ranged.
    std::string arrowTemplate;
};

}  // namespace

// Carries the state that the stages share: the content under construction, the results per file
// and the names of broken models. The reading methods assume that the stages run in the order of
// Stages(), because they look up names only in what is already there.
class ContentLoader {
public:
    // The content exists from the start because each reading method appends to it directly. A
    // failed stage can therefore leave it half filled, which is why it is moved out only after
    // success.
    explicit ContentLoader(std::filesystem::path assetsDir)
        : _assetsDir(std::move(assetsDir)), _content(std::make_unique<GameContent>()) {}

    // Runs the stages until one fails. Every reference is resolved in a stage that comes after the
    // one defining its target, so no dependency check is needed here: a failed dependency has
    // already ended the loop.
    ContentLoadResult Load() {
        for (const Stage& stage : Stages()) {
            if (!Run(stage)) {
                // Run records exactly one error for a failing stage and the loop ends at the
                // first, so the front of the list is that stage's message. The partly filled
                // content stays behind and dies with the loader.
                return ContentLoadResult{nullptr, _validation.errors.front()};
            }
        }
        // The pointer becomes one to const content on the way out, so nobody can change it through
        // the result.
        return ContentLoadResult{std::move(_content), {}};
    }

    // Runs as many stages as make sense, so that a designer sees the faults of several files at
    // once. The set holds the groups that failed or were skipped; a stage that needs one of them
    // is not run, since its lookups would report names that are merely absent because of the
    // earlier fault.
    ContentValidation Validate() {
        std::set<std::string> failed;
        for (const Stage& stage : Stages()) {
            auto broken = std::find_if(stage.needs.begin(), stage.needs.end(),
                                       [&](const std::string& need) { return failed.count(need) != 0; });
            if (broken != stage.needs.end()) {
                // A skipped file is listed as not passed but adds nothing to the errors: the fault
                // that caused it is already there.
                _validation.files.push_back(
                    {stage.file, false, stage.file + ": not checked: " + *broken + " has errors"});
                // Marking the skipped group as failed passes the skip on. A fault in
                // projectiles.json skips units.json, and that in turn skips levels.json and
                // config.json, while nations.json is still checked.
                failed.insert(stage.group);
                continue;
            }
            if (!Run(stage)) {
                failed.insert(stage.group);
                // No stage lists the models as a need, so one broken model does not keep
                // projectiles.json and units.json from being checked. Its name is remembered
                // instead, and ResolveModel then lets references to it pass.
                if (!stage.modelName.empty()) {
                    _brokenModels.insert(stage.modelName);
                }
            }
        }
        // The content is handed over only when the validation is clean of errors, because after a
        // fault it may hold gaps, such as null pointers where a broken model was named.
        if (_validation.Ok()) {
            _validation.content = std::move(_content);
        }
        // A member is not moved implicitly on return the way a local variable is, so the move has
        // to be written out to avoid asking for a copy.
        return std::move(_validation);
    }

private:
    struct Stage {
        std::string file;            // as shown in messages
        // Left empty for the stage that reports an absence of model files; Run then opens nothing
        // and passes an empty object to the body.
        std::filesystem::path path;  // as opened
        // All model files share one group, while most other files have a group of their own.
        std::string group;           // what later stages name as a dependency
        // Groups named here must belong to stages earlier in the list, since Validate compares
        // them only with groups that have failed so far.
        std::vector<std::string> needs;
        std::string modelName;  // model files only: the name the file defines
        // The bodies capture the loader by pointer, so a stage must not be run after its loader is
        // gone. A body signals a fault by throwing; returning at all means that the file passed.
        std::function<std::string(const Json&, const Reader&)> body;  // returns the summary
    };

    // The generic form uses forward slashes on every platform, so messages look alike everywhere.
    // Some of these strings also serve as group names, so both uses must go through this function
    // to match.
    std::string Display(const std::filesystem::path& path) const { return path.generic_string(); }

    // The order of the list is the order of loading: models, then projectiles, units, and the
    // files that name units. Moving a stage ahead of something it refers to would make its lookups
    // fail on correct files.
    std::vector<Stage> Stages() {
        std::vector<Stage> stages;
        std::filesystem::path modelsDir = _assetsDir / "models";
        std::vector<std::filesystem::path> modelFiles;
        std::error_code error;
        // With the error code given, a models directory that cannot be opened yields an empty
        // range instead of an exception. It then ends up in the same "no model files" fault as an
        // empty directory.
        for (const auto& entry : std::filesystem::directory_iterator(modelsDir, error)) {
            if (entry.path().extension() == ".json") {
                modelFiles.push_back(entry.path());
            }
        }
        // A directory is listed in no particular order. Sorting gives the same sequence of models,
        // and the same first fault, on every machine.
        std::sort(modelFiles.begin(), modelFiles.end());
        std::string modelsGroup = Display(modelsDir);
        // Without model files, a stage that does nothing but fail takes their place, so the gap is
        // reported through Run like any other fault. It has no model name, so Validate adds
        // nothing to the broken models and references to models still fail on their own.
        if (modelFiles.empty()) {
            stages.push_back({modelsGroup,
                              modelsDir,
                              modelsGroup,
                              {},
                              {},
                              [](const Json&, const Reader& reader) -> std::string {
                                  reader.Fail("", "no model files (*.json) found");
                              }});
            // The stage was given the directory as its path. Clearing it keeps Run from trying to
            // parse a directory as JSON, so the message above is the one reported.
            stages.back().path.clear();
        }
        for (const auto& path : modelFiles) {
            stages.push_back({Display(path),
                              path,
                              modelsGroup,
                              {},
                              path.stem().string(),
                              [this, stem = path.stem().string()](const Json& root, const Reader& reader) {
                                  return ReadModel(root, reader, stem);
                              }});
        }
        auto content = [&](const char* name) { return _assetsDir / "content" / name; };
        // These display paths double as group names, so that a skipped file's message can say
        // which file has errors.
        std::string projectiles = Display(content("projectiles.json"));
        std::string units = Display(content("units.json"));
        stages.push_back(
            {projectiles,
             content("projectiles.json"),
             projectiles,
             {},
             {},
             [this](const Json& root, const Reader& reader) { return ReadProjectiles(root, reader); }});
        // Units name projectiles in arrowTemplate, so projectiles.json has to pass first.
        stages.push_back(
            {units,
             content("units.json"),
             units,
             {projectiles},
             {},
             [this](const Json& root, const Reader& reader) { return ReadUnits(root, reader); }});
        // Levels look up their enemies and free unit among the units and compare scaled stats with
        // them.
        stages.push_back(
            {Display(content("levels.json")),
             content("levels.json"),
             "levels",
             {units},
             {},
             [this](const Json& root, const Reader& reader) { return ReadLevels(root, reader); }});
        // The two units that grid expansion is measured by are looked up among the units.
        stages.push_back(
            {Display(content("config.json")),
             content("config.json"),
             "config",
             {units},
             {},
             [this](const Json& root, const Reader& reader) { return ReadConfig(root, reader); }});
        // Needs nothing: nations are checked against the fixed table of names, not against other
        // content.
        stages.push_back(
            {Display(content("nations.json")),
             content("nations.json"),
             "nations",
             {},
             {},
             [this](const Json& root, const Reader& reader) { return ReadNations(root, reader); }});
        auto art = [&](const char* name) { return _assetsDir / "art" / name; };
        std::string palette = Display(art("palette.json"));
        stages.push_back(
            {palette, art("palette.json"), palette, {}, {}, [this](const Json& root, const Reader& reader) {
                 return ArtReader::ReadPalette(root, reader, _content->_art);
             }});
        stages.push_back({Display(art("materials.json")),
                          art("materials.json"),
                          "materials",
                          {},
                          {},
                          [this](const Json& root, const Reader& reader) {
                              return ArtReader::ReadMaterials(root, reader, _content->_art);
                          }});
        // Waits for the palette, because a colour in this file may be given by a palette name.
        stages.push_back({Display(art("sprites.json")),
                          art("sprites.json"),
                          "sprites",
                          {palette},
                          {},
                          [this](const Json& root, const Reader& reader) {
                              return ArtReader::ReadSprites(root, reader, _content->_art);
                          }});
        return stages;
    }

    // Every stage run leaves exactly one entry in the file list: its summary if the body returned,
    // or its fault if something threw. Only JsonFault is caught, so an exception of another kind
    // leaves the loader altogether.
    bool Run(const Stage& stage) {
        Reader reader(stage.file);
        try {
            Json root = stage.path.empty() ? Json::object() : ParseFile(stage.path, stage.file);
            // Checks the root before the body sees it, so a file holding, say, a bare array fails
            // here with one common message.
            reader.Object(root, "");
            std::string summary = stage.body(root, reader);
            _validation.files.push_back({stage.file, true, stage.file + ": " + summary});
            return true;
        } catch (const JsonFault& error) {
            _validation.files.push_back({stage.file, false, error.what()});
            _validation.errors.push_back(error.what());
            return false;
        }
    }

    // Reads one model. Parts come first, because the parent, turret and animator names are all
    // turned into indices into the list of parts. The model joins the content only at the end, so
    // a faulty file leaves none behind.
    std::string ReadModel(const Json& root, const Reader& r, const std::string& stem) {
        r.Object(
            root, "",
            {"comment", "name", "skeleton", "scale", "parts", "points", "turret", "additionalAnimators"});
        auto model = std::make_unique<UnitModel>();
        model->name = r.String(root, "", "name");
        // Two files in one directory cannot share a name, so this rule also makes model names
        // unique and no search for duplicates is needed. It is also what lets Validate record a
        // broken model by its file name, even when the file could not be parsed.
        if (model->name != stem) {
            r.Fail("name", Quote(model->name) + " does not match the file name " + Quote(stem));
        }
        model->skeleton = r.EnumField(root, "", "skeleton", SkeletonNames);
        // Without the field, the scale keeps the default of UnitModel.
        if (r.Has(root, "scale")) {
            model->scale = r.Float(root, "", "scale");
            r.Positive(model->scale, "scale");
        }
        const Json& parts = r.Array(root, "", "parts");
        if (parts.empty()) {
            r.Fail("parts", "a model needs at least one part");
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string at = Index("parts", i);
            const Json& json = r.Object(parts[i], at,
                                        {"name", "shape", "size", "radius", "height", "position", "rotation",
                                         "color", "parent", "group"});
            ModelPart part;
            part.name = r.String(json, at, "name");
            // Parts are referred to by name from other parts, the turret and the animators, so a
            // repeated name would leave it open which part is meant.
            if (int earlier = model->FindPart(part.name); earlier >= 0) {
                r.Fail(Join(at, "name"),
                       Quote(part.name) + " is already the name of " + Index("parts", earlier));
            }
            part.shape = r.EnumField(json, at, "shape", ShapeNames);
            // A size on a sphere or a height on a box would be ignored: say so instead.
            for (const auto& [key, shapeReads] :
                 {std::pair{"size", part.shape == ModelPart::Shape::Box},
                  std::pair{"radius", part.shape != ModelPart::Shape::Box},
                  std::pair{"height", part.shape == ModelPart::Shape::Cylinder}}) {
                // Example: a sphere with "size" fails with "a sphere has no size". A radius is
                // refused only on a box, and a height on both a box and a sphere.
                if (!shapeReads && r.Has(json, key)) {
                    r.Fail(Join(at, key), std::string("a ") + ShapeNames[static_cast<int>(part.shape)].first +
                                              " has no " + key);
                }
            }
            // Reads just the dimensions that the shape uses and requires each to be above 0. The
            // fields of other shapes keep their defaults.
            switch (part.shape) {
                case ModelPart::Shape::Box:
                    part.size = r.Vec3(json, at, "size");
                    for (int axis = 0; axis < 3; ++axis) {
                        // Checked axis by axis so that the message points at the faulty number,
                        // for example index 1 of the size.
                        r.Positive(part.size[axis], Index(Join(at, "size"), axis));
                    }
                    break;
                case ModelPart::Shape::Cylinder:
                    part.radius = r.Float(json, at, "radius");
                    r.Positive(part.radius, Join(at, "radius"));
                    part.height = r.Float(json, at, "height");
                    r.Positive(part.height, Join(at, "height"));
                    break;
                case ModelPart::Shape::Sphere:
                    part.radius = r.Float(json, at, "radius");
                    r.Positive(part.radius, Join(at, "radius"));
                    break;
            }
            part.position = r.Vec3(json, at, "position");
            if (r.Has(json, "rotation")) {
                part.rotation = r.Vec3(json, at, "rotation");
            }
            part.color = r.Color(json, at, "color");
            if (auto parent = r.OptionalName(json, at, "parent")) {
                // The part being read is not in the list yet, so only earlier parts can be found.
                // A parent's index is therefore lower than its child's, and neither a part that is
                // its own parent nor a loop of parents can occur. For parts[2] only parts[0] and
                // parts[1] qualify.
                part.parent = model->FindPart(*parent);
                if (part.parent < 0) {
                    r.Fail(Join(at, "parent"),
                           "no part named " + Quote(*parent) + " is declared before this one");
                }
            }
            if (r.Has(json, "group")) {
                part.group = r.EnumField(json, at, "group", GroupNames);
            }
            // Must stay after the parent lookup, or a part could name itself as its parent.
            model->parts.push_back(std::move(part));
        }
        const Json& points = r.Object(r.Field(root, "", "points"), "points", {"hit", "arrow", "launch"});
        model->hitPoint = r.Vec3(points, "points", "hit");
        model->arrowPoint = r.Vec3(points, "points", "arrow");
        // Launch points are optional and keep the order of the file; without them the list stays
        // empty.
        if (r.Has(points, "launch")) {
            const Json& launch = r.Array(points, "points", "launch");
            for (size_t i = 0; i < launch.size(); ++i) {
                model->launchPoints.push_back(r.Vec3(launch[i], Index("points.launch", i)));
            }
        }
        // Looked up after all parts are read, so unlike a parent, the turret may be any part of
        // the model.
        if (auto turret = r.OptionalName(root, "", "turret")) {
            model->turretPart = model->FindPart(*turret);
            if (model->turretPart < 0) {
                r.Fail("turret", "no part named " + Quote(*turret));
            }
        }
        if (r.Has(root, "additionalAnimators")) {
            const Json& animators = r.Array(root, "", "additionalAnimators");
            for (size_t i = 0; i < animators.size(); ++i) {
                std::string at = Index("additionalAnimators", i);
                if (!animators[i].is_string()) {
                    r.Fail(at, "expected a part name, found " + Describe(animators[i]));
                }
                int part = model->FindPart(animators[i].get<std::string>());
                if (part < 0) {
                    r.Fail(at, "no part named " + Quote(animators[i].get<std::string>()));
                }
                // Stored as an index, like the parent and the turret, so the list of parts must
                // not be reordered once these are set.
                model->additionalAnimatorParts.push_back(part);
            }
        }
        // The text is put together before the move on the next line, after which the local pointer
        // is null.
        std::string summary = "model " + model->name + ", " + std::to_string(model->parts.size()) + " parts";
        _content->_models.push_back(std::move(model));
        return summary;
    }

    const UnitModel* ResolveModel(const Reader& r, const std::string& path, const std::string& name) const {
        // Null is returned only during validation, for a model whose own file has already been
        // reported. Load never fills the set of broken models, so there an unknown name always
        // throws. Callers may store the null, because content with errors is not handed out.
        const UnitModel* model = _content->FindModel(name);
        if (model == nullptr && _brokenModels.count(name) == 0) {
            r.Fail(path, "unknown model " + Quote(name) + " (no models/" + name + ".json)");
        }
        return model;
    }

    // Reads the projectiles after the models, since each one names its model. An entry joins the
    // content only when it is complete.
    std::string ReadProjectiles(const Json& root, const Reader& r) {
        r.Object(root, "", {"comment", "projectiles"});
        const Json& list = r.Array(root, "", "projectiles");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = Index("projectiles", i);
            const Json& json = r.Object(list[i], at,
                                        {"name", "model", "speed", "arc", "arcCurve", "arcHeight",
                                         "flightTime", "impactParticle", "trail"});
            auto projectile = std::make_unique<ProjectileTemplate>();
            projectile->name = r.String(json, at, "name");
            // The current projectile is added at the end of the loop body, so this search can only
            // hit an earlier one.
            if (const ProjectileTemplate* earlier = _content->FindProjectile(projectile->name)) {
                (void)earlier;
                r.Fail(Join(at, "name"),
                       Quote(projectile->name) + " is already the name of another projectile");
            }
            projectile->model = ResolveModel(r, Join(at, "model"), r.String(json, at, "model"));
            if (r.Has(json, "speed")) {
                projectile->speed = r.Float(json, at, "speed");
                r.Positive(projectile->speed, Join(at, "speed"));
            }
            if (r.Has(json, "arc")) {
                projectile->arc = r.Bool(json, at, "arc");
            }
            // When arc is false or absent, the curve, height and flight time are not looked at.
            if (projectile->arc) {
                ReadArc(json, r, at, *projectile);
            }
            if (auto particle = r.OptionalName(json, at, "impactParticle")) {
                projectile->impactParticle = *particle;
            }
            // Null counts the same as leaving the trail out. The presence test must come first,
            // because indexing a const JSON object with a key it lacks is undefined in nlohmann.
            if (r.Has(json, "trail") && !json["trail"].is_null()) {
                std::string trailAt = Join(at, "trail");
                const Json& trailJson = r.Object(json["trail"], trailAt, {"color", "width", "time"});
                ProjectileTemplate::Trail trail;
                trail.color = r.Color(trailJson, trailAt, "color");
                trail.width = r.Float(trailJson, trailAt, "width");
                r.Positive(trail.width, Join(trailAt, "width"));
                trail.time = r.Float(trailJson, trailAt, "time");
                r.Positive(trail.time, Join(trailAt, "time"));
                projectile->trail = trail;
            }
            _content->_projectiles.push_back(std::move(projectile));
        }
        return std::to_string(list.size()) + " projectiles";
    }

    // An arc is either its curve keys or, for the common single hump, a height and a flight time.
    void ReadArc(const Json& json, const Reader& r, const std::string& at, ProjectileTemplate& projectile) {
        // The curve wins when it is present; a height or flight time beside it is not read. With
        // neither form given, the message names both choices. With just one of the pair given,
        // reading the other reports the gap.
        if (!r.Has(json, "arcCurve")) {
            if (!r.Has(json, "arcHeight") && !r.Has(json, "flightTime")) {
                r.Fail(Join(at, "arcCurve"),
                       "missing field (an arc needs arcCurve, or arcHeight and flightTime)");
            }
            float height = r.Float(json, at, "arcHeight");
            float time = r.Float(json, at, "flightTime");
            r.Positive(time, Join(at, "flightTime"));
            // Three keys make the hump: start at zero, peak at half time, back to zero. A height
            // of 4 with a flight time of 2 gives (0, 0), (1, 4), (2, 0). The time must be above 0
            // so that the keys keep increasing times.
            projectile.arcCurve = {{0.0f, 0.0f}, {time * 0.5f, height}, {time, 0.0f}};
            return;
        }
        const Json& keys = r.Array(json, at, "arcCurve");
        std::string keysAt = Join(at, "arcCurve");
        if (keys.size() < 2) {
            r.Fail(keysAt, "an arc needs at least two keys, found " + std::to_string(keys.size()));
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            std::string keyAt = Index(keysAt, k);
            // A key is {"time": t, "value": v} or the short [t, v].
            ProjectileTemplate::CurveKey curveKey;
            // An array of any other length falls to the object branch and is reported there as not
            // being an object.
            if (keys[k].is_array() && keys[k].size() == 2) {
                curveKey = {r.Float(keys[k][0], Index(keyAt, 0)), r.Float(keys[k][1], Index(keyAt, 1))};
            } else {
                const Json& key = r.Object(keys[k], keyAt, {"time", "value"});
                curveKey = {r.Float(key, keyAt, "time"), r.Float(key, keyAt, "value")};
            }
            // Only the first key needs this test: the times after it must increase, so they cannot
            // be negative either.
            if (k == 0 && curveKey.time < 0.0f) {
                r.Fail(Join(keyAt, "time"), "must not be negative");
            }
            // The last key stored is the one before this, as each key is appended at the end of
            // its turn. Equal times are refused too, so two neighbouring keys always have some
            // time between them.
            if (k > 0 && !(curveKey.time > projectile.arcCurve.back().time)) {
                r.Fail(Join(keyAt, "time"), "key times must increase");
            }
            projectile.arcCurve.push_back(curveKey);
        }
    }

    // Works in two passes: the first reads the units and keeps their links as names, the second
    // turns the names into pointers. Checks that need the whole list follow: endless lines, rising
    // levels, merged lines, shared icons, endless battles and the required units.
    std::string ReadUnits(const Json& root, const Reader& r) {
        r.Object(root, "", {"comment", "units"});
        const Json& list = r.Array(root, "", "units");
        // Runs parallel to the content's units: entry i holds the links of unit i. Both lists must
        // therefore grow together, once per entry of the file.
        std::vector<PendingUnit> pending;
        std::map<std::string, size_t> indexByName;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = Index("units", i);
            const Json& json = r.Object(list[i], at,
                                        {"lvl",
                                         "isRange",
                                         "name",
                                         "icon",
                                         "attackType",
                                         "nextStage",
                                         "modelTemplate",
                                         "damage",
                                         "health",
                                         "animator",
                                         "avatar",
                                         "attackSpeed",
                                         "attackRange",
                                         "speed",
                                         "speedRotation",
                                         "arrowTemplate",
                                         "uiOffset",
                                         "overrideAnimationIdle",
                                         "isBomb",
                                         "isGible",
                                         "isMachine",
                                         "nationType",
                                         "needAdditionalAnimation",
                                         "randomiseArrowShootPosition",
                                         "randomiseTarget",
                                         "randomiseAttackSpeed"});
            auto unit = std::make_unique<Unit>();
            PendingUnit links;
            unit->name = r.String(json, at, "name");
            // When the name is taken, emplace changes nothing and returns the earlier entry, whose
            // index goes into the message. The same idiom finds the other duplicates in this
            // class.
            if (auto [it, added] = indexByName.emplace(unit->name, i); !added) {
                r.Fail(Join(at, "name"),
                       Quote(unit->name) + " is already the name of " + Index("units", it->second));
            }
            unit->lvl = r.IntAtLeast(json, at, "lvl", 0, "a sale pays the cost times lvl + 1");
            unit->isRange = r.Bool(json, at, "isRange");
            unit->attackType = r.EnumField(json, at, "attackType", AttackTypeNames);
            // The two fields overlap, so they must agree: isRange true goes with Range only, and
            // false with None or Melee. Later code may then rely on either one.
            if (unit->isRange != (unit->attackType == AttackType::Range)) {
                r.Fail(Join(at, "attackType"),
                       Quote(AttackTypeNames[static_cast<int>(unit->attackType)].first) +
                           " disagrees with isRange " + (unit->isRange ? "true" : "false") +
                           " (ranged units have attackType \"Range\", others not)");
            }
            // Null is kept as an empty string, which the second pass takes to mean no next stage.
            links.nextStage = r.NameOrNull(json, at, "nextStage").value_or("");
            unit->icon = r.String(json, at, "icon");
            links.modelTemplate = r.String(json, at, "modelTemplate");
            unit->damage = r.Above(json, at, "damage", 0.0f, "a unit that cannot hurt never ends a battle");
            unit->health = r.IntAtLeast(json, at, "health", 1, "a unit without health is dead when placed");
            // Stricter than the general cap of IntAtLeast, because health is added up over a whole
            // side.
            if (unit->health > MaxHealth) {
                r.Fail(Join(at, "health"), std::to_string(unit->health) + " is above " +
                                               std::to_string(MaxHealth) +
                                               " (a side's health is summed in a float, which stops counting "
                                               "single points past 16777216)");
            }
            unit->animator = r.String(json, at, "animator");
            unit->avatar = r.String(json, at, "avatar");
            unit->attackSpeed =
                r.Above(json, at, "attackSpeed", 0.0f, "the delay between two attacks must pass");
            // Only melee units walk; ranged units stand and leave both at 0.
            if (unit->isRange) {
                // For a ranged unit these are read without limits, so 0 is fine.
                unit->attackRange = r.Float(json, at, "attackRange");
                unit->speed = r.Float(json, at, "speed");
            } else {
                unit->attackRange =
                    r.Above(json, at, "attackRange", 0.0f, "a melee unit must stop short of its target");
                unit->speed = r.Above(json, at, "speed", 0.0f,
                                      "a melee unit that cannot walk never reaches its target");
            }
            unit->speedRotation =
                r.Above(json, at, "speedRotation", 0.0f, "a unit that cannot turn never faces its target");
            links.arrowTemplate = r.NameOrNull(json, at, "arrowTemplate").value_or("");
            if (unit->isRange && links.arrowTemplate.empty()) {
                r.Fail(Join(at, "arrowTemplate"), "a ranged unit needs a projectile, found null");
            }
            unit->uiOffset = r.Float(json, at, "uiOffset");
            unit->overrideAnimationIdle = r.Bool(json, at, "overrideAnimationIdle");
            unit->isBomb = r.Bool(json, at, "isBomb");
            unit->isGible = r.Bool(json, at, "isGible");
            unit->isMachine = r.Bool(json, at, "isMachine");
            unit->nationType = r.EnumField(json, at, "nationType", NationTypeNames);
            unit->needAdditionalAnimation = r.Bool(json, at, "needAdditionalAnimation");
            unit->randomiseArrowShootPosition = r.Bool(json, at, "randomiseArrowShootPosition");
            unit->randomiseTarget = r.Bool(json, at, "randomiseTarget");
            unit->randomiseAttackSpeed = r.Bool(json, at, "randomiseAttackSpeed");
            // Pushed together with its links as the last step, so that both lists have the same
            // length in the second pass.
            _content->_units.push_back(std::move(unit));
            pending.push_back(std::move(links));
        }

        auto& units = _content->_units;
        for (size_t i = 0; i < units.size(); ++i) {
            std::string at = Index("units", i);
            Unit& unit = *units[i];
            const PendingUnit& links = pending[i];
            // May store null for a model whose file is already reported as broken; see
            // ResolveModel.
            unit.modelTemplate = ResolveModel(r, Join(at, "modelTemplate"), links.modelTemplate);
            if (!links.arrowTemplate.empty()) {
                unit.arrowTemplate = _content->FindProjectile(links.arrowTemplate);
                if (unit.arrowTemplate == nullptr) {
                    r.Fail(Join(at, "arrowTemplate"), "unknown projectile " + Quote(links.arrowTemplate));
                }
            }
            if (!links.nextStage.empty()) {
                auto next = indexByName.find(links.nextStage);
                if (next == indexByName.end()) {
                    r.Fail(Join(at, "nextStage"), "unknown unit " + Quote(links.nextStage));
                }
                // Points at a unit owned by another element. The units live on the heap behind
                // unique pointers, so the address holds even if the vector is reallocated.
                unit.nextStage = units[next->second].get();
            }
        }
        // Merges and the upward test walk lines to their end, so a line must end.
        for (size_t i = 0; i < units.size(); ++i) {
            // Follows the line from each unit until it ends or repeats. If it returns to the unit
            // it began at, that is a cycle. With A -> B -> C -> B, the walk from A just stops at
            // the second B, thanks to the set, and the walk from B then reports B -> C -> B.
            std::set<const Unit*> seen;
            std::string chain = Quote(units[i]->name);
            for (const Unit* stage = units[i]->nextStage; stage != nullptr && seen.insert(stage).second;
                 stage = stage->nextStage) {
                chain += " -> " + Quote(stage->name);
                if (stage == units[i].get()) {
                    r.Fail(Join(Index("units", i), "nextStage"), "the line " + chain + " forms a cycle");
                }
            }
        }
        for (size_t i = 0; i < units.size(); ++i) {
            const Unit& unit = *units[i];
            // Strictly rising levels would rule out cycles by themselves, but the walk above comes
            // first so that a cycle is shown as the whole line and not as a puzzling pair of
            // levels.
            if (unit.nextStage != nullptr && unit.nextStage->lvl <= unit.lvl) {
                r.Fail(Join(Index("units", i), "nextStage"),
                       Quote(unit.nextStage->name) + " has lvl " + std::to_string(unit.nextStage->lvl) +
                           ", which must be above this unit's lvl " + std::to_string(unit.lvl));
            }
        }

        // A stage belongs to one line: two lines merging into one unit would share its stages, so
        // the collection, the reveals and the grid expansion could no longer say whose line it is.
        std::map<const Unit*, size_t> previousStage;
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i]->nextStage == nullptr) {
                continue;
            }
            // The key is the next stage and the value is the unit leading to it. If units 0 and 3
            // both lead to the same unit, the entry of unit 0 stands and unit 3 is reported.
            if (auto [it, added] = previousStage.emplace(units[i]->nextStage, i); !added) {
                r.Fail(Join(Index("units", i), "nextStage"),
                       Quote(units[i]->nextStage->name) + " is already the next stage of " +
                           Index("units", it->second) + " " + Quote(units[it->second]->name) +
                           "; two lines must not merge into the same unit");
            }
        }
        // A unit's portrait is drawn from its model under its icon name: a shared name would show the
        // first unit's portrait for both.
        std::map<std::string, size_t> unitByIcon;
        for (size_t i = 0; i < units.size(); ++i) {
            if (auto [it, added] = unitByIcon.emplace(units[i]->icon, i); !added) {
                r.Fail(Join(Index("units", i), "icon"),
                       Quote(units[i]->icon) + " is already the icon of " + Index("units", it->second));
            }
        }

        // Comes after all units are read, since it compares the extremes of the whole list.
        CheckBattlesEnd(r);

        struct Required {
            const char* name;
            const char* role;
            // None means that the unit may have any attack type, not that it must have None; the
            // drone upgrade unit uses this.
            AttackType attackType;
        };
        for (const Required& required :
             {Required{StartedMeleeUnit, "the melee starting unit", AttackType::Melee},
              Required{StartedRangeUnit, "the ranged starting unit", AttackType::Range},
              Required{BayraktarUnit, "the drone upgrade unit", AttackType::None}}) {
            auto it = indexByName.find(required.name);
            // An empty list of units passes all the checks above and is stopped here, for want of
            // the first required unit.
            if (it == indexByName.end()) {
                r.Fail("units",
                       std::string("no unit named ") + Quote(required.name) + " (" + required.role + ")");
            }
            if (required.attackType != AttackType::None &&
                units[it->second]->attackType != required.attackType) {
                r.Fail(Join(Index("units", it->second), "attackType"),
                       std::string(required.role) + " must have attackType " +
                           Quote(AttackTypeNames[static_cast<int>(required.attackType)].first));
            }
        }

        // The plain list borrows the units in the order of the file; the content's own list keeps
        // owning them.
        for (const auto& unit : units) {
            _content->_unitsData.units.push_back(unit.get());
        }
        // Lines are counted by their first stages, the units that are nobody's next stage. With A
        // -> B -> C and a lone D this gives 2. The count is right because cycles and merged lines
        // were refused before.
        size_t lines = std::count_if(units.begin(), units.end(), [&](const auto& unit) {
            return std::none_of(units.begin(), units.end(),
                                [&](const auto& other) { return other->nextStage == unit.get(); });
        });
        return std::to_string(units.size()) + " units in " + std::to_string(lines) + " lines";
    }

    // Damage so slight or health so great that the weakest hitter cannot bring the sturdiest unit down
    // in MaxHitsToFell hits leaves battles that never end. The fault is the weakest damage when even the
    // frailest unit outlasts it, else the sturdiest unit's health.
    void CheckBattlesEnd(const Reader& r) const {
        const auto& units = _content->_units;
        // The search below would return the end for an empty list, and index 0 would then be read
        // from nothing.
        if (units.empty()) {
            return;
        }
        // Returns the index of the element that comes first under the given order, the earliest on
        // a tie. Passing "greater than" on health therefore yields the sturdiest unit.
        auto by = [&](auto less) {
            return static_cast<size_t>(std::min_element(units.begin(), units.end(), less) - units.begin());
        };
        const size_t weakest = by([](const auto& a, const auto& b) { return a->damage < b->damage; });
        const size_t frailest = by([](const auto& a, const auto& b) { return a->health < b->health; });
        const size_t sturdiest = by([](const auto& a, const auto& b) { return a->health > b->health; });
        // Above 0 for every unit, as ReadUnits demands, so the division below is well defined.
        const double damage = units[weakest]->damage;
        auto hits = [&](size_t i) { return static_cast<double>(units[i]->health) / damage; };
        auto text = [](double value) {
            std::ostringstream out;
            out << value;
            return out.str();
        };
        const std::string bound = "; every unit must fall within " + text(MaxHitsToFell) +
                                  " hits of the weakest damage, or a battle may never end";
        // Tested first because a weakest damage that fails here fails against the sturdiest unit
        // too, and then the damage is the value to blame. Example: damage 0.01 against a frailest
        // health of 300 needs 30,000 hits, over the 20,000 allowed. The message rounds up, since
        // part of a hit still costs a whole one.
        if (hits(frailest) > MaxHitsToFell) {
            r.Fail(Join(Index("units", weakest), "damage"),
                   text(damage) + " takes " + text(std::ceil(hits(frailest))) +
                       " hits to fell even the frailest unit " + Index("units", frailest) + " " +
                       Quote(units[frailest]->name) + " (health " + std::to_string(units[frailest]->health) +
                       ")" + bound);
        }
        // Reached when the frailest unit falls in time, so one great health is at fault. Example:
        // with a weakest damage of 1, a frailest health of 50 passes and a sturdiest health of
        // 30,000 is reported.
        if (hits(sturdiest) > MaxHitsToFell) {
            r.Fail(Join(Index("units", sturdiest), "health"),
                   std::to_string(units[sturdiest]->health) + " takes " + text(std::ceil(hits(sturdiest))) +
                       " hits of the weakest damage " + text(damage) + " (" + Index("units", weakest) + " " +
                       Quote(units[weakest]->name) + ") to fall" + bound);
        }
    }

    // A level's factor on its enemies' health or damage: optional (1), and within what a tuning needs.
    static float ReadEnemyScale(const Json& json, const std::string& at, const char* key, const Reader& r) {
        // The exact 1 returned here is what CheckScaledEnemies compares with to skip levels that
        // scale nothing.
        if (!r.Has(json, key)) {
            return 1.0f;
        }
        const float scale = r.Float(json, at, key);
        // Both bounds are allowed themselves. The negated form also catches NaN.
        if (!(scale >= MinEnemyScale && scale <= MaxEnemyScale)) {
            std::ostringstream out;
            out << scale << " is outside " << MinEnemyScale << ".." << MaxEnemyScale
                << " (a factor on the enemies' own stats; change the army beyond that)";
            r.Fail(Join(at, key), out.str());
        }
        return scale;
    }

    // Scaled enemies keep to the rules every unit keeps: health a side can count, and a fall within
    // MaxHitsToFell hits of the weakest damage on either side.
    void CheckScaledEnemies(const Level& level, const std::string& at, const Reader& r) const {
        // With both factors at 1 the stats are those that ReadUnits has already checked, so
        // nothing new can go wrong. Comparing floats for equality works here because 1 is
        // represented exactly.
        if (level.enemyHealthScale == 1.0f && level.enemyDamageScale == 1.0f) {
            return;
        }
        const auto& units = _content->_units;
        // The extremes are taken over all units at their unscaled stats, not just those in this
        // level, because the player's side may field any of them and is not scaled.
        float weakest = std::numeric_limits<float>::max();
        int sturdiest = 0;
        for (const auto& unit : units) {
            weakest = std::min(weakest, unit->damage);
            sturdiest = std::max(sturdiest, unit->health);
        }
        for (size_t e = 0; e < level.enemies.size(); ++e) {
            const Unit* unit = level.enemies[e].unit;
            if (unit == nullptr) {
                continue;
            }
            // Multiplied in double so that float rounding adds no error of its own near a limit.
            const double health = static_cast<double>(unit->health) * level.enemyHealthScale;
            const double damage = static_cast<double>(unit->damage) * level.enemyDamageScale;
            std::ostringstream out;
            const char* key = "enemyHealthScale";
            // The tests run in order and the first broken one is reported. Health 12,000 scaled by
            // 2 is 24,000, too many hits for a weakest damage of 1. Damage 5 scaled by 0.1 is 0.5,
            // which needs 25,600 hits to fell a sturdiest unit of 12,800 health.
            if (health > MaxHealth) {
                out << "scales " << Quote(unit->name) << " to health " << health << ", above " << MaxHealth;
            } else if (weakest > 0.0f && health / weakest > MaxHitsToFell) {
                out << "scales " << Quote(unit->name) << " to health " << health << ", more than "
                    << MaxHitsToFell << " hits of the weakest damage " << weakest
                    << ", so a battle may never end";
            } else if (damage > 0.0 && sturdiest / damage > MaxHitsToFell) {
                key = "enemyDamageScale";
                out << "scales " << Quote(unit->name) << " to damage " << damage << ", which takes more than "
                    << MaxHitsToFell << " hits to fell the sturdiest unit (health " << sturdiest
                    << "), so a battle may never end";
            } else {
                // An enemy that breaks no rule ends its turn here, so the failure below is reached
                // only with a message written.
                continue;
            }
            // The path points at the factor to change, while the enemy that broke the rule is
            // named at the end.
            r.Fail(Join(at, key), out.str() + " (" + Index(Join(at, "enemies"), e) + ")");
        }
    }

    const Unit* ResolveUnit(const Reader& r, const std::string& path, const std::string& name) const {
        // Unlike ResolveModel, this never returns null: an unknown name throws. Callers therefore
        // use the result without a check, as ReadConfig does.
        const Unit* unit = _content->FindUnit(name);
        if (unit == nullptr) {
            r.Fail(path, "unknown unit " + Quote(name));
        }
        return unit;
    }

    std::string ReadLevels(const Json& root, const Reader& r) {
        r.Object(root, "", {"comment", "levels"});
        const Json& list = r.Array(root, "", "levels");
        // Checked before any level is read, so a short list gives this message even when its
        // levels have faults too.
        if (list.size() < static_cast<size_t>(MinLevelCount)) {
            r.Fail("levels", std::to_string(list.size()) + " levels, at least " +
                                 std::to_string(MinLevelCount) + " are needed");
        }
        auto& levels = _content->_levelsData.levels;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = Index("levels", i);
            const Json& json =
                r.Object(list[i], at,
                         {"enemies", "meleeUnitCostMultiplier", "rangeUnitCostMultiplier", "levelReward",
                          "environnementImage", "environnementType", "needOverride", "overrideBalance",
                          "overrideMeleeCost", "overrideRangeCost", "bayraktarDamage", "dropFree", "freeUnit",
                          "enemyHealthScale", "enemyDamageScale"});
            Level level;
            const Json& enemies = r.Array(json, at, "enemies");
            if (enemies.empty()) {
                r.Fail(Join(at, "enemies"),
                       "a level needs at least one enemy (an empty army is never fought)");
            }
            // Maps a cell to the index of the enemy standing on it, so a clash can name the
            // earlier one.
            std::map<int, size_t> enemyByCell;
            for (size_t e = 0; e < enemies.size(); ++e) {
                std::string enemyAt = Index(Join(at, "enemies"), e);
                const Json& enemy = r.Object(enemies[e], enemyAt, {"unit", "sellNumber"});
                LevelUnit levelUnit;
                levelUnit.unit = ResolveUnit(r, Join(enemyAt, "unit"), r.String(enemy, enemyAt, "unit"));
                levelUnit.sellNumber = r.Int(enemy, enemyAt, "sellNumber");
                // With 15 cells, 0 and 14 are the outermost ones allowed and 15 is refused.
                if (levelUnit.sellNumber < 0 || levelUnit.sellNumber >= EnemyCellCount) {
                    r.Fail(Join(enemyAt, "sellNumber"), std::to_string(levelUnit.sellNumber) +
                                                            " is outside the enemy cells 0.." +
                                                            std::to_string(EnemyCellCount - 1));
                }
                if (auto [it, added] = enemyByCell.emplace(levelUnit.sellNumber, e); !added) {
                    r.Fail(Join(enemyAt, "sellNumber"), "cell " + std::to_string(levelUnit.sellNumber) +
                                                            " is already taken by enemies[" +
                                                            std::to_string(it->second) + "]");
                }
                level.enemies.push_back(levelUnit);
            }
            level.meleeUnitCostMultiplier = r.Above(json, at, "meleeUnitCostMultiplier", 0.0f,
                                                    "a price multiplied by it must stay a price");
            level.rangeUnitCostMultiplier = r.Above(json, at, "rangeUnitCostMultiplier", 0.0f,
                                                    "a price multiplied by it must stay a price");
            level.levelReward = r.AtLeast(json, at, "levelReward", 0.0f, "hits must not take coins");
            level.environnementImage = r.String(json, at, "environnementImage");
            level.environnementType = r.EnumField(json, at, "environnementType", EnvironnementTypeNames);
            level.needOverride = r.Bool(json, at, "needOverride");
            // The override values are only written when the level asks for the override.
            if (level.needOverride) {
                level.overrideBalance =
                    r.AtLeast(json, at, "overrideBalance", 0.0f, "a negative balance buys nothing");
                level.overrideMeleeCost =
                    r.Above(json, at, "overrideMeleeCost", 0.0f, "a purchase must cost something");
                level.overrideRangeCost =
                    r.Above(json, at, "overrideRangeCost", 0.0f, "a purchase must cost something");
            } else {
                // Still read as numbers, but without limits, since the level does not use them as
                // an override.
                level.overrideBalance = r.Float(json, at, "overrideBalance");
                level.overrideMeleeCost = r.Float(json, at, "overrideMeleeCost");
                level.overrideRangeCost = r.Float(json, at, "overrideRangeCost");
            }
            level.bayraktarDamage =
                r.AtLeast(json, at, "bayraktarDamage", 0.0f, "the drone's rockets must not heal");
            level.dropFree = r.Bool(json, at, "dropFree");
            // A named free unit must exist even when dropFree is off. Null is accepted only as
            // long as dropFree is off, because a drop would have nothing to give.
            if (auto freeUnit = r.NameOrNull(json, at, "freeUnit")) {
                level.freeUnit = ResolveUnit(r, Join(at, "freeUnit"), *freeUnit);
            } else if (level.dropFree) {
                r.Fail(Join(at, "freeUnit"), "dropFree is set but freeUnit is null");
            }
            level.enemyHealthScale = ReadEnemyScale(json, at, "enemyHealthScale", r);
            level.enemyDamageScale = ReadEnemyScale(json, at, "enemyDamageScale", r);
            // Needs the enemies and both factors in place, so it comes last before the level is
            // stored.
            CheckScaledEnemies(level, at, r);
            levels.push_back(std::move(level));
        }
        return std::to_string(levels.size()) + " levels";
    }

    std::string ReadConfig(const Json& root, const Reader& r) {
        r.Object(root, "",
                 {"comment", "bayraktarReloadTime", "bayraktarAUEDamage", "bayraktarSpeed",
                  "bayraktaraueDamageDistance", "bayraktarRocketStepSize", "lvlToBayraktarTutor",
                  "bayraktarUpgradeLvlShow", "deltaShowMatchesUpgrade", "expandGridUnitMelee",
                  "expandGridUnitRange"});
        // Fields are written straight into the content, one by one. After a fault the config is
        // half filled, which does no harm because the content is then not handed out.
        GameConfig& config = _content->_config;
        config.bayraktarReloadTime =
            r.Above(root, "", "bayraktarReloadTime", 0.0f, "the drone must reload between strikes");
        config.bayraktarAUEDamage = r.AtLeast(root, "", "bayraktarAUEDamage", 0.0f, "damage must not heal");
        config.bayraktarSpeed =
            r.Above(root, "", "bayraktarSpeed", 0.0f, "a drone that does not fly never reaches its target");
        config.bayraktaraueDamageDistance = r.Above(root, "", "bayraktaraueDamageDistance", 0.0f,
                                                    "a strike must reach the enemies around its point");
        config.bayraktarRocketStepSize =
            r.AtLeast(root, "", "bayraktarRocketStepSize", 0.0f, "rockets are spaced by it");
        // Starts at 1 because this field is a level number, while the next one is a level index
        // and starts at 0. The same level is therefore written one higher here than there.
        config.lvlToBayraktarTutor =
            r.IntAtLeast(root, "", "lvlToBayraktarTutor", 1,
                         "level numbers start at 1, so the drone tutorial would never run");
        config.bayraktarUpgradeLvlShow =
            r.IntAtLeast(root, "", "bayraktarUpgradeLvlShow", 0, "level indices start at 0");
        config.deltaShowMatchesUpgrade =
            r.IntAtLeast(root, "", "deltaShowMatchesUpgrade", 1, "the offer must wait at least one battle");
        config.expandGridUnitMelee =
            ResolveUnit(r, "expandGridUnitMelee", r.String(root, "", "expandGridUnitMelee"));
        // The two expansion units must be of opposite kinds: this one must not be ranged, and the
        // one below must be. The pointer is never null here, since ResolveUnit throws on an
        // unknown name.
        if (config.expandGridUnitMelee->isRange) {
            r.Fail("expandGridUnitMelee", Quote(config.expandGridUnitMelee->name) + " is a ranged unit");
        }
        config.expandGridUnitRange =
            ResolveUnit(r, "expandGridUnitRange", r.String(root, "", "expandGridUnitRange"));
        if (!config.expandGridUnitRange->isRange) {
            r.Fail("expandGridUnitRange", Quote(config.expandGridUnitRange->name) + " is not a ranged unit");
        }
        return "game config, grids expand beyond " + config.expandGridUnitMelee->name + " and " +
               config.expandGridUnitRange->name;
    }

    // Ensures that each nation of the table has exactly one row. Repeats are caught while reading
    // and absences once the loop is done. The rows may come in any order and are kept as the file
    // has them.
    std::string ReadNations(const Json& root, const Reader& r) {
        r.Object(root, "", {"comment", "nations"});
        const Json& list = r.Array(root, "", "nations");
        auto& nations = _content->_nations;
        std::map<NationType, size_t> rowByType;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = Index("nations", i);
            const Json& json = r.Object(list[i], at, {"NationType", "Sprite", "flag"});
            Nation nation;
            nation.NationType = r.EnumField(json, at, "NationType", NationTypeNames);
            if (auto [it, added] = rowByType.emplace(nation.NationType, i); !added) {
                r.Fail(Join(at, "NationType"), Quote(NationName(nation.NationType)) +
                                                   " already has the row " + Index("nations", it->second));
            }
            nation.Sprite = r.String(json, at, "Sprite");
            std::string flagAt = Join(at, "flag");
            const Json& flag = r.Object(r.Field(json, at, "flag"), flagAt, {"direction", "colors", "emblem"});
            nation.flag.direction = r.EnumField(flag, flagAt, "direction", DirectionNames);
            const Json& colors = r.Array(flag, flagAt, "colors");
            // A flag of one colour or of five is refused; 2 and 4 are both allowed.
            if (colors.size() < 2 || colors.size() > 4) {
                r.Fail(Join(flagAt, "colors"), std::to_string(colors.size()) + " colours, a flag has 2 to 4");
            }
            for (size_t c = 0; c < colors.size(); ++c) {
                nation.flag.colors.push_back(r.Color(colors[c], Index(Join(flagAt, "colors"), c)));
            }
            // A null emblem means none, the same as leaving it out. The order of the two tests
            // matters here as it does for a projectile's trail.
            if (r.Has(flag, "emblem") && !flag["emblem"].is_null()) {
                std::string emblemAt = Join(flagAt, "emblem");
                const Json& emblem = r.Object(flag["emblem"], emblemAt, {"shape", "color"});
                // Braces evaluate their entries from left to right, so with both fields faulty it
                // is the shape that gets reported.
                nation.flag.emblem = Nation::Emblem{r.EnumField(emblem, emblemAt, "shape", EmblemNames),
                                                    r.Color(emblem, emblemAt, "color")};
            }
            nations.push_back(std::move(nation));
        }
        // Walks the table of names and not the rows, as only that reveals a nation without a row.
        // The first one in table order is reported.
        for (const auto& [name, type] : NationTypeNames) {
            if (rowByType.count(type) == 0) {
                r.Fail("nations", std::string("no row for ") + Quote(name));
            }
        }
        return std::to_string(nations.size()) + " nations";
    }

    std::filesystem::path _assetsDir;
    // Owned here until a load or a validation succeeds, then moved out, which leaves this null.
    std::unique_ptr<GameContent> _content;
    // Models whose file failed during validation: already reported, so references to them are not.
    std::set<std::string> _brokenModels;
    // Load uses this as well: Run records its results here, and Load takes its error message from
    // it.
    ContentValidation _validation;
};

// A new loader is made for each call, because the content is moved out of it and its records are
// never reset.
ContentLoadResult LoadContent(const std::filesystem::path& assetsDir) {
    return ContentLoader(assetsDir).Load();
}

// Goes through the same stages and rules as LoadContent, so files that pass here also load, and
// differs only in carrying on after a fault.
ContentValidation ValidateContent(const std::filesystem::path& assetsDir) {
    return ContentLoader(assetsDir).Validate();
}

}  // namespace game
