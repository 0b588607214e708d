/*
 * Checks how game content is read from a folder of JSON files, both by LoadContent, which yields
 * either a complete set of content or one error, and by ValidateContent, which reports on file
 * after file and carries on past faults. Tests of good data read the small fixture in place. Tests
 * of bad data make a temporary copy, damage it in one or more places and compare the message with
 * the file, the JSON path and the fault. The messages are part of what is tested, so rewording one
 * in the loader means changing it here too.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/content/ContentLoader.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Tests read this folder directly when they change nothing; whatever edits a file has to go
// through FixtureCopy, or later tests would see the damage.
const fs::path FixtureDir = fs::path(MF_SOURCE_DIR) / "tests/fixtures/content-small";

// A throw-away copy of the small fixture that a test may break.
class FixtureCopy {
public:
    FixtureCopy() {
        // The process id keeps test programs that run side by side apart, and the counter does so
        // for several copies within one process.
        static int counter = 0;
        _dir = fs::temp_directory_path() /
               ("mf-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A run that was killed may have left a folder of the same name behind, and copying onto
        // files that already exist would throw.
        fs::remove_all(_dir);
        // Without the recursive option the subfolders that hold the data would be left out.
        fs::copy(FixtureDir, _dir, fs::copy_options::recursive);
    }
    ~FixtureCopy() { fs::remove_all(_dir); }
    // The destructor deletes the folder, so a second object with the same path would remove it
    // while the first still uses it.
    FixtureCopy(const FixtureCopy&) = delete;
    FixtureCopy& operator=(const FixtureCopy&) = delete;

    const fs::path& Dir() const { return _dir; }

    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        Json json;
        // The stream is a temporary that closes at the end of this statement, so the file is no
        // longer open for reading when it is written again below.
        std::ifstream(_dir / file) >> json;
        edit(json);
        std::ofstream(_dir / file) << json.dump(2);
    }

    // Replaces the file with raw text. Edit cannot do this, because it parses the file first and
    // can write nothing but valid JSON.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(_dir / file) << text; }

private:
    fs::path _dir;
};

TEST(ContentLoaderTest, LoadsTheFixtureWithEveryNameResolvedToOneSharedRecord) {
    ContentLoadResult result = LoadContent(FixtureDir);
    ASSERT_TRUE(result.Ok()) << result.error;
    // The content belongs to the result, so the result must outlive this reference and the record
    // pointers taken from it below.
    const GameContent& content = *result.content;

    const Unit* vraptor = content.FindUnit("VRAPTOR");
    const Unit* stormer = content.FindUnit("STORMER");
    const Unit* blackhawk = content.FindUnit("BLACKHAWK");
    ASSERT_NE(vraptor, nullptr);
    ASSERT_NE(stormer, nullptr);
    ASSERT_NE(blackhawk, nullptr);
    // Compares addresses, not names: a reference in the JSON must lead to the very record that a
    // lookup by name returns. A loader that made a second copy of STORMER would fail here.
    EXPECT_EQ(vraptor->nextStage, stormer);
    EXPECT_EQ(content.FindUnit("TITAN")->nextStage, nullptr);
    EXPECT_EQ(vraptor->modelTemplate, content.FindModel("Trooper"));
    EXPECT_EQ(vraptor->arrowTemplate, nullptr);
    EXPECT_EQ(blackhawk->arrowTemplate, content.FindProjectile("Bullet"));
    EXPECT_EQ(blackhawk->attackType, AttackType::Range);
    EXPECT_EQ(stormer->nationType, NationType::UK);
    EXPECT_EQ(content.Units().units.size(), 6u);
    // Units keep the order of the file, which the error messages depend on when they name a unit
    // by its index.
    EXPECT_EQ(content.Units().units.front(), vraptor);

    ASSERT_EQ(content.Levels().levels.size(), 31u);
    const Level& freeLevel = content.Levels().levels[5];
    EXPECT_TRUE(freeLevel.dropFree);
    EXPECT_EQ(freeLevel.freeUnit, stormer);
    // Enemies refer to units by name in the file and hold the shared record once loaded. Their
    // order within the level is kept as well.
    EXPECT_EQ(content.Levels().levels[1].enemies[1].unit, blackhawk);
    EXPECT_EQ(content.Levels().levels[1].enemies[1].sellNumber, 2);
    EXPECT_EQ(content.Levels().levels[10].environnementType, EnvironnementType::Dust);
    EXPECT_EQ(content.Config().expandGridUnitMelee, stormer);
    EXPECT_EQ(content.Config().expandGridUnitRange, content.FindUnit("APACHE"));
    EXPECT_EQ(content.Config().bayraktarUpgradeLvlShow, 8);

    const UnitModel* tank = content.FindModel("Tank");
    ASSERT_NE(tank, nullptr);
    // Part names become indices into the parts list: FindPart, turretPart and parent all use the
    // same numbering, so they can be compared directly.
    EXPECT_EQ(tank->turretPart, tank->FindPart("turret"));
    EXPECT_EQ(tank->parts[tank->FindPart("barrel")].parent, tank->turretPart);
    EXPECT_EQ(tank->parts[tank->FindPart("wreck")].group, ModelPart::Group::Wreck);
    EXPECT_EQ(tank->launchPoints.size(), 1u);
    const UnitModel* heli = content.FindModel("Heli");
    ASSERT_EQ(heli->additionalAnimatorParts.size(), 1u);
    EXPECT_EQ(heli->parts[heli->additionalAnimatorParts[0]].name, "rotor");
    const ModelPart& hips = content.FindModel("Trooper")->parts[0];
    // Hex colours are scaled to the range 0 to 1: 0x4B is 75, and 75 / 255 is about 0.294.
    EXPECT_FLOAT_EQ(hips.color.r, 0x4B / 255.0f);
    EXPECT_FLOAT_EQ(hips.size.y, 0.25f);

    const ProjectileTemplate* shell = content.FindProjectile("Shell");
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->arc);
    ASSERT_EQ(shell->arcCurve.size(), 3u);
    // Reads the last key of the curve, so it also shows that the keys kept their order.
    EXPECT_FLOAT_EQ(shell->arcCurve.back().time, 1.5f);
    EXPECT_EQ(shell->impactParticle, "Explosion");
    EXPECT_FALSE(shell->trail.has_value());
    EXPECT_FLOAT_EQ(content.FindProjectile("Bullet")->speed, 25.0f);

    ASSERT_EQ(content.Nations().size(), 8u);
    const Nation* china = content.FindNation(NationType::Chine);
    ASSERT_NE(china, nullptr);
    EXPECT_EQ(china->Sprite, "flag_Chine");
    // Not every flag needs an emblem, so its presence is made certain before it is read.
    ASSERT_TRUE(china->flag.emblem.has_value());
    EXPECT_EQ(china->flag.emblem->shape, Nation::Emblem::Shape::Star);
}

// One damaged copy of the fixture: which file to change, how to change it and the message that
// must follow.
struct Mutation {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* label;
    std::string file;
    std::function<void(Json&)> edit;
    std::string expected;  // file, JSON path and fault as the message shows them
};

// One test runs for each row of the table, so a failing row is reported by its label and does not
// stop the others.
class ContentMutationTest : public testing::TestWithParam<Mutation> {};

TEST_P(ContentMutationTest, StopsTheLoadNamingFilePathAndFault) {
    const Mutation& mutation = GetParam();
    FixtureCopy copy;
    copy.Edit(mutation.file, mutation.edit);

    ContentLoadResult result = LoadContent(copy.Dir());

    EXPECT_FALSE(result.Ok());
    // A failed load hands out nothing at all, so no caller can go on with half-read content.
    EXPECT_EQ(result.content, nullptr);
    // Looks for the full path of the edited file followed by the expected text. The text may be
    // just the start of the fault, as in the row that ends with "is outside". The path is written
    // with forward slashes, as the loader's messages have it.
    EXPECT_NE(result.error.find((copy.Dir() / mutation.file).generic_string() + ": " + mutation.expected),
              std::string::npos)
        << result.error;
}

// The indices rest on the order of the fixture: units 0 to 2 are the line VRAPTOR, STORMER, TITAN,
// unit 3 is ranged and unit 5 is TU-222. Reordering the fixture breaks many rows. The place named
// need not be the place edited: closing the line from TITAN back to VRAPTOR changes units[2], but
// the cycle is reported at units[0], where the line starts. That edit also breaks the rule of
// rising lvl, yet the cycle is the fault expected, as it says more about what is wrong.
const Mutation Mutations[] = {
    {"DuplicateUnitName", "content/units.json", [](Json& j) { j["units"][1]["name"] = "VRAPTOR"; },
     "units[1].name: \"VRAPTOR\" is already the name of units[0]"},
    {"NextStageCycle", "content/units.json", [](Json& j) { j["units"][2]["nextStage"] = "VRAPTOR"; },
     "units[0].nextStage: the line \"VRAPTOR\" -> \"STORMER\" -> \"TITAN\" -> \"VRAPTOR\" forms a cycle"},
    {"SelfCycle", "content/units.json", [](Json& j) { j["units"][2]["nextStage"] = "TITAN"; },
     "units[2].nextStage: the line \"TITAN\" -> \"TITAN\" forms a cycle"},
    {"UnknownNextStage", "content/units.json", [](Json& j) { j["units"][0]["nextStage"] = "STORMERR"; },
     "units[0].nextStage: unknown unit \"STORMERR\""},
    {"LvlNotIncreasing", "content/units.json", [](Json& j) { j["units"][1]["lvl"] = 1; },
     "units[0].nextStage: \"STORMER\" has lvl 1, which must be above this unit's lvl 1"},
    {"IsRangeDisagreesWithAttackType", "content/units.json",
     [](Json& j) { j["units"][3]["isRange"] = false; },
     "units[3].attackType: \"Range\" disagrees with isRange false"},
    {"MeleeMarkedRange", "content/units.json", [](Json& j) { j["units"][0]["attackType"] = "Range"; },
     "units[0].attackType: \"Range\" disagrees with isRange false"},
    {"MissingField", "content/units.json", [](Json& j) { j["units"][0].erase("damage"); },
     "units[0].damage: missing field"},
    {"MistypedField", "content/units.json", [](Json& j) { j["units"][0]["health"] = "100"; },
     "units[0].health: expected a whole number, found the string \"100\""},
    {"FractionalInt", "content/units.json", [](Json& j) { j["units"][0]["lvl"] = 1.5; },
     "units[0].lvl: expected a whole number, found 1.5"},
    {"UnknownEnum", "content/units.json", [](Json& j) { j["units"][0]["nationType"] = "Mars"; },
     "units[0].nationType: the string \"Mars\" is not one of Ukraine, Chine, Cheh"},
    {"MissingMeleeStarter", "content/units.json", [](Json& j) { j["units"][0]["name"] = "RAPTOR"; },
     "units: no unit named \"VRAPTOR\" (the melee starting unit)"},
    {"MissingDroneUnit", "content/units.json", [](Json& j) { j["units"].erase(5); },
     "units: no unit named \"TU-222\" (the drone upgrade unit)"},
    {"UnknownModel", "content/units.json", [](Json& j) { j["units"][0]["modelTemplate"] = "Ghost"; },
     "units[0].modelTemplate: unknown model \"Ghost\""},
    {"UnknownProjectile", "content/units.json", [](Json& j) { j["units"][3]["arrowTemplate"] = "Laser"; },
     "units[3].arrowTemplate: unknown projectile \"Laser\""},
    {"RangedWithoutProjectile", "content/units.json",
     [](Json& j) { j["units"][3]["arrowTemplate"] = nullptr; },
     "units[3].arrowTemplate: a ranged unit needs a projectile"},
    {"EnemyOffTheGrid", "content/levels.json",
     [](Json& j) { j["levels"][12]["enemies"][0]["sellNumber"] = 15; },
     "levels[12].enemies[0].sellNumber: 15 is outside the enemy cells 0..14"},
    {"EnemyOnNegativeCell", "content/levels.json",
     [](Json& j) { j["levels"][0]["enemies"][0]["sellNumber"] = -1; },
     "levels[0].enemies[0].sellNumber: -1 is outside the enemy cells 0..14"},
    {"TwoEnemiesOnOneCell", "content/levels.json",
     [](Json& j) { j["levels"][1]["enemies"][1]["sellNumber"] = 7; },
     "levels[1].enemies[1].sellNumber: cell 7 is already taken by enemies[0]"},
    {"EnemyNameCaseMatters", "content/levels.json",
     [](Json& j) { j["levels"][2]["enemies"][0]["unit"] = "vraptor"; },
     "levels[2].enemies[0].unit: unknown unit \"vraptor\""},
    {"DropFreeWithoutUnit", "content/levels.json", [](Json& j) { j["levels"][3]["dropFree"] = true; },
     "levels[3].freeUnit: dropFree is set but freeUnit is null"},
    {"TooFewLevels", "content/levels.json", [](Json& j) { j["levels"].erase(30); },
     "levels: 30 levels, at least 31 are needed"},
    {"UnknownEnvironnement", "content/levels.json",
     [](Json& j) { j["levels"][4]["environnementType"] = "Rain"; },
     "levels[4].environnementType: the string \"Rain\" is not one of Default, Dust, Snow"},
    {"MissingExpandGridUnit", "content/config.json", [](Json& j) { j.erase("expandGridUnitRange"); },
     "expandGridUnitRange: missing field"},
    {"UnknownExpandGridUnit", "content/config.json", [](Json& j) { j["expandGridUnitMelee"] = "NOBODY"; },
     "expandGridUnitMelee: unknown unit \"NOBODY\""},
    {"MissingNationRow", "content/nations.json", [](Json& j) { j["nations"].erase(7); },
     "nations: no row for \"Tyrkey\""},
    {"TooManyStripes", "content/nations.json",
     [](Json& j) {
         // Five stripes are one more than a flag may have. The colours themselves are valid, so
         // the count is the one fault.
         j["nations"][0]["flag"]["colors"] = {"#000000", "#000000", "#000000", "#000000", "#000000"};
     },
     "nations[0].flag.colors: 5 colours, a flag has 2 to 4"},
    {"ArcWithOneKey", "content/projectiles.json",
     [](Json& j) { j["projectiles"][1]["arcCurve"] = Json::parse(R"([{"time":1.5,"value":0}])"); },
     "projectiles[1].arcCurve: an arc needs at least two keys, found 1"},
    {"ArcKeysOutOfOrder", "content/projectiles.json",
     [](Json& j) { j["projectiles"][1]["arcCurve"] = Json::parse("[[0, 0], [1.5, 6], [0.75, 0]]"); },
     "projectiles[1].arcCurve[2].time: key times must increase"},
    {"UnknownParent", "models/Tank.json", [](Json& j) { j["parts"][2]["parent"] = "gun"; },
     "parts[2].parent: no part named \"gun\" is declared before this one"},
    {"ParentDeclaredAfterChild", "models/Tank.json", [](Json& j) { j["parts"][1]["parent"] = "barrel"; },
     "parts[1].parent: no part named \"barrel\" is declared before this one"},
    {"DuplicatePartName", "models/Tank.json", [](Json& j) { j["parts"][1]["name"] = "hull"; },
     "parts[1].name: \"hull\" is already the name of parts[0]"},
    {"UnknownTurret", "models/Tank.json", [](Json& j) { j["turret"] = "dome"; },
     "turret: no part named \"dome\""},
    {"UnknownShape", "models/Trooper.json", [](Json& j) { j["parts"][0]["shape"] = "cone"; },
     "parts[0].shape: the string \"cone\" is not one of box, cylinder, sphere"},
    {"NegativeSize", "models/Trooper.json", [](Json& j) { j["parts"][0]["size"][1] = -1; },
     "parts[0].size[1]: -1 must be above 0"},
    {"SizeOfTwo", "models/Trooper.json",
     [](Json& j) {
         // Two values where a box needs three. Both are positive, so the fault found is the length
         // of the list and not a bad number in it.
         j["parts"][0]["size"] = {1, 1};
     },
     "parts[0].size: expected [x, y, z], found 2 numbers"},
    {"SphereWithoutRadius", "models/Trooper.json", [](Json& j) { j["parts"][2].erase("radius"); },
     "parts[2].radius: missing field"},
    {"BadColour", "models/Trooper.json", [](Json& j) { j["parts"][2]["color"] = "#GG0000"; },
     "parts[2].color: \"#GG0000\" is not a colour"},
    {"ModelNameDiffersFromFile", "models/Heli.json", [](Json& j) { j["name"] = "Helicopter"; },
     "name: \"Helicopter\" does not match the file name \"Heli\""},
    {"UnknownAdditionalAnimator", "models/Heli.json", [](Json& j) { j["additionalAnimators"] = {"tail"}; },
     "additionalAnimators[0]: no part named \"tail\""},
    // What would make a level unplayable or the economy absurd.
    {"LevelWithoutEnemies", "content/levels.json", [](Json& j) { j["levels"][0]["enemies"] = Json::array(); },
     "levels[0].enemies: a level needs at least one enemy"},
    {"NegativeOverrideBalance", "content/levels.json",
     [](Json& j) { j["levels"][0]["overrideBalance"] = -5; },
     "levels[0].overrideBalance: -5 must be at least 0 (a negative balance buys nothing)"},
    {"FreeOverridePrice", "content/levels.json", [](Json& j) { j["levels"][0]["overrideRangeCost"] = 0; },
     "levels[0].overrideRangeCost: 0 must be above 0"},
    {"NegativeReward", "content/levels.json", [](Json& j) { j["levels"][2]["levelReward"] = -1; },
     "levels[2].levelReward: -1 must be at least 0 (hits must not take coins)"},
    {"PriceMultipliedToNothing", "content/levels.json",
     [](Json& j) { j["levels"][5]["meleeUnitCostMultiplier"] = 0; },
     "levels[5].meleeUnitCostMultiplier: 0 must be above 0"},
    {"HealingDrone", "content/levels.json", [](Json& j) { j["levels"][6]["bayraktarDamage"] = -3; },
     "levels[6].bayraktarDamage: -3 must be at least 0"},
    {"EnemiesScaledToNothing", "content/levels.json", [](Json& j) { j["levels"][3]["enemyHealthScale"] = 0; },
     "levels[3].enemyHealthScale: 0 is outside 0.1..10"},
    {"EnemiesScaledBeyondATuning", "content/levels.json",
     [](Json& j) { j["levels"][3]["enemyDamageScale"] = 12.5; },
     "levels[3].enemyDamageScale: 12.5 is outside"},
    {"MeleeUnitThatCannotWalk", "content/units.json", [](Json& j) { j["units"][1]["speed"] = 0; },
     "units[1].speed: 0 must be above 0 (a melee unit that cannot walk never reaches its target)"},
    {"UnitThatNeverHurts", "content/units.json", [](Json& j) { j["units"][3]["damage"] = 0; },
     "units[3].damage: 0 must be above 0"},
    {"NoDelayBetweenAttacks", "content/units.json", [](Json& j) { j["units"][4]["attackSpeed"] = -1; },
     "units[4].attackSpeed: -1 must be above 0"},
    {"NegativeStage", "content/units.json", [](Json& j) { j["units"][5]["lvl"] = -1; },
     "units[5].lvl: -1 must be at least 0 (a sale pays the cost times lvl + 1)"},
    {"HealthBeyondCounting", "content/units.json", [](Json& j) { j["units"][0]["health"] = 2000000000; },
     "units[0].health: 2e+09 is above 1e+09"},
    // Two lines merging into one unit would leave that unit in two lines: refused.
    {"TwoLinesMergeIntoOneUnit", "content/units.json",
     [](Json& j) { j["units"][3]["nextStage"] = "STORMER"; },
     "units[3].nextStage: \"STORMER\" is already the next stage of units[0] \"VRAPTOR\"; two lines must not "
     "merge into the same unit"},
    {"SharedIcon", "content/units.json", [](Json& j) { j["units"][4]["icon"] = "VRAPTOR"; },
     "units[4].icon: \"VRAPTOR\" is already the icon of units[0]"},
    {"DroneTutorialOnLevelZero", "content/config.json", [](Json& j) { j["lvlToBayraktarTutor"] = 0; },
     "lvlToBayraktarTutor: 0 must be at least 1"},
    {"DroneThatDoesNotFly", "content/config.json", [](Json& j) { j["bayraktarSpeed"] = 0; },
     "bayraktarSpeed: 0 must be above 0"},
    {"UpgradeOfferEveryBattleAtOnce", "content/config.json",
     [](Json& j) { j["deltaShowMatchesUpgrade"] = 0; }, "deltaShowMatchesUpgrade: 0 must be at least 1"},
    // A key no reader knows is a fault, also a field the part's shape does not have.
    {"MisspeltUnitField", "content/units.json", [](Json& j) { j["units"][2]["helth"] = 100; },
     "units[2].helth: unknown field"},
    {"MisspeltLevelField", "content/levels.json", [](Json& j) { j["levels"][0]["dropfree"] = true; },
     "levels[0].dropfree: unknown field"},
    {"CylinderWithASize", "models/Bullet.json",
     [](Json& j) {
         // A well-formed size, but on a cylinder. It is refused because of the part's shape, which
         // shows that the allowed fields depend on the shape.
         j["parts"][0]["size"] = {1, 1, 1};
     },
     "parts[0].size: a cylinder has no size"},
    // The art files.
    {"ColourChannelAboveOne", "art/palette.json", [](Json& j) { j["colors"]["ally"][0] = 1.5; },
     "colors.ally[0]: a colour channel lies between 0 and 1"},
    {"PaletteWithoutInk", "art/palette.json", [](Json& j) { j["colors"].erase("ink"); },
     "colors.ink: missing field"},
    {"UnknownLayerShape", "art/sprites.json", [](Json& j) { j["sprites"][0]["layers"][0]["shape"] = "blob"; },
     "sprites[0].layers[0].shape: the string \"blob\" is not one of rect, roundedRect, circle, star, "
     "triangle"},
    {"InsideOutArea", "art/sprites.json",
     [](Json& j) {
         // The first and third values are left and right, so this area runs from 0.9 back to 0.1.
         // Bottom and top stay in order.
         j["sprites"][0]["layers"][0]["area"] = {0.9, 0.0, 0.1, 1.0};
     },
     "sprites[0].layers[0].area: right must lie right of left and top above bottom"},
    {"SecondSpriteOfAName", "art/sprites.json",
     [](Json& j) { j["sprites"][1]["name"] = j["sprites"][0]["name"]; },
     "sprites[1].name: \"inactiveSell\" is already the name of another sprite"},
    {"NoSnowLandscape", "art/sprites.json", [](Json& j) { j["landscapes"].erase("Snow"); },
     "landscapes.Snow: missing field"},
    {"OutlineOfNoWidth", "art/materials.json", [](Json& j) { j["materials"][2]["outline"]["width"] = 0; },
     "materials[2].outline.width: an outline is thicker than 0"},
};

// Turns each row into a test of its own, named after the row's label instead of its number.
INSTANTIATE_TEST_SUITE_P(Faults, ContentMutationTest, testing::ValuesIn(Mutations),
                         [](const testing::TestParamInfo<Mutation>& info) {
                             return std::string(info.param.label);
                         });

// A level's factors keep its enemies within the rule every unit keeps: the weakest hit fells them in
// reasonable time, and they fell the sturdiest unit, or a battle never ends. Files without the factors
// read them as 1.
TEST(ContentLoaderTest, ScaledEnemiesMustStillFall) {
    ASSERT_FLOAT_EQ(LoadContent(FixtureDir).content->Levels().levels[3].enemyHealthScale, 1.0f);
    // Each case needs two edits, one to a unit and one to the factors of level 3, because neither
    // alone crosses the limit of 20000 hits.
    struct Case {
        const char* key;
        float scale;
        const char* unitField;  // the unit rule alone still passes with this edit
        int unit;
        float value;
        std::string expected;
    };
    // The weakest hit is planted in unit 5, TU-222, and the sturdiest body in unit 2, TITAN. The
    // loader measures the scaled enemy against these extremes, although neither unit stands on the
    // level.
    for (const Case& c : {
             // A hit of 0.04 fells TITAN (300) in 7,500 hits, the VRAPTOR made 1000 only in 25,000.
             Case{"enemyHealthScale", 10.0f, "damage", 5, 0.04f,
                  "levels[3].enemyHealthScale: scales \"VRAPTOR\" to health 1000, more than 20000 hits"},
             Case{"enemyHealthScale", 2.0f, "damage", 5, 0.04f, ""},
             // TITAN made 30,000 falls to 3,000 VRAPTOR hits, to 30,000 of the VRAPTOR whose hit is 1.
             Case{"enemyDamageScale", 0.1f, "health", 2, 30000.0f,
                  "levels[3].enemyDamageScale: scales \"VRAPTOR\" to damage 1, which takes more than 20000"},
         }) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.scale));
        FixtureCopy copy;
        copy.Edit("content/units.json", [&](Json& j) {
            // Health is read as a whole number, so the value is cast before it is stored; damage
            // may have a fraction.
            if (std::string(c.unitField) == "health") {
                j["units"][c.unit]["health"] = static_cast<int>(c.value);
            } else {
                j["units"][c.unit]["damage"] = c.value;
            }
        });
        copy.Edit("content/levels.json", [&](Json& j) {
            // Leaves one known enemy on the level, so the message can name nothing but VRAPTOR and
            // its scaled values can be worked out.
            j["levels"][3]["enemies"] = Json::parse(R"([{"unit": "VRAPTOR", "sellNumber": 7}])");
            j["levels"][3][c.key] = c.scale;
        });
        ContentLoadResult result = LoadContent(copy.Dir());
        // The middle case is the counterpart that must load: VRAPTOR's health of 100 doubled is
        // 200, which takes 5,000 hits of 0.04 and stays within the limit. It shows that the weak
        // hit alone is accepted.
        if (c.expected.empty()) {
            EXPECT_TRUE(result.Ok()) << result.error;
            continue;
        }
        ASSERT_FALSE(result.Ok());
        // The blame falls on the levels file, even though the edit to the units took part in the
        // fault.
        EXPECT_NE(result.error.find("content/levels.json"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(ContentLoaderTest, BadJsonNamesLineAndColumn) {
    FixtureCopy copy;
    copy.Write("content/config.json", "{\n  \"bayraktarReloadTime\": 8.0,\n  oops\n}\n");

    ContentLoadResult result = LoadContent(copy.Dir());

    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("content/config.json: line 3, column 3: invalid JSON"), std::string::npos)
        << result.error;
}

// Files no reader of JSON values should ever see; each stops the load with a message instead of a crash.
TEST(ContentLoaderTest, FilesThatAreNotDataStopTheLoadWithAMessage) {
    struct Case {
        const char* label;
        std::string file;
        // Gets the full path in the copy and puts something unfit there, either a file with bad
        // contents or a folder.
        std::function<void(const fs::path&)> make;
        std::string expected;
    };
    // Builds the function that writes a given text. The inner function keeps its own copy, because
    // the parameter is gone by the time it is called.
    const auto write = [](std::string text) {
        return [text](const fs::path& path) {
            fs::remove(path);
            std::ofstream(path) << text;
        };
    };
    // 1e400 lies beyond the largest double, about 1.8e308, so the parser itself refuses it. The
    // 500 open brackets go far past the limit of 64 levels, which has to stop the reader before
    // the nesting can exhaust the stack. The last text is given a length of 4 because it begins
    // with a zero byte; without the length the string would end there and be empty.
    const Case cases[] = {
        {"NumberBeyondDouble", "content/units.json", write(R"({"units": [{"name": "A", "damage": 1e400}]})"),
         "units[0].damage: invalid JSON: number overflow parsing '1e400'"},
        {"NestedTooDeep", "content/config.json", write(std::string(500, '[') + std::string(500, ']')),
         "nested more than 64 levels deep"},
        {"FolderInsteadOfFile", "content/nations.json",
         [](const fs::path& path) {
             // The file has to go first, as a folder cannot take the name of an existing file. The
             // case below needs no such step, since the fixture has no model of that name.
             fs::remove(path);
             fs::create_directory(path);
         },
         "is a directory, not a file"},
        {"FolderAmongTheModels", "models/Folder.json",
         [](const fs::path& path) { fs::create_directory(path); }, "is a directory, not a file"},
        {"NotText", "content/levels.json", write(std::string("\0\xff\xfe{", 4)), "invalid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FixtureCopy copy;
        c.make(copy.Dir() / c.file);
        ContentLoadResult result = LoadContent(copy.Dir());
        ASSERT_FALSE(result.Ok());
        // The path and the colon together show that the message names the file itself, not just
        // some folder above it.
        EXPECT_NE(result.error.find((copy.Dir() / c.file).generic_string() + ": "), std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

TEST(ContentLoaderTest, MissingFileIsNamed) {
    FixtureCopy copy;
    // The copy is otherwise complete, so the error can only be about this file. A missing file
    // must stop the load and not count as an empty list of nations.
    fs::remove(copy.Dir() / "content/nations.json");

    ContentLoadResult result = LoadContent(copy.Dir());

    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find("content/nations.json: cannot be opened"), std::string::npos) << result.error;
}

TEST(ContentValidationTest, ReportsOneLinePerFileWhenAllIsWell) {
    ContentValidation validation = ValidateContent(FixtureDir);

    EXPECT_TRUE(validation.Ok());
    ASSERT_EQ(validation.files.size(), 12u);  // four models, five content files and three art files
    for (const auto& file : validation.files) {
        EXPECT_TRUE(file.ok) << file.line;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the line begins with the file's name.
        EXPECT_EQ(file.line.rfind(file.file + ": ", 0), 0u) << file.line;
    }
    // The first entry is the model Bullet, so models are reported ahead of the other files.
    EXPECT_NE(validation.files[0].line.find("model Bullet, 1 parts"), std::string::npos);
    // Finds the units file by the end of its path, so its place in the list does not matter here.
    auto units = std::find_if(validation.files.begin(), validation.files.end(),
                              [](const auto& file) { return file.file.ends_with("content/units.json"); });
    ASSERT_NE(units, validation.files.end());
    // VRAPTOR, STORMER and TITAN form one line, which leaves three units for the other two.
    EXPECT_NE(units->line.find("6 units in 3 lines"), std::string::npos) << units->line;
}

TEST(ContentValidationTest, GoesOnPastBrokenFilesAndSkipsWhatDependsOnThem) {
    FixtureCopy copy;
    // Three faults in three files that do not depend on one another, so none of them may hide the
    // next.
    copy.Edit("models/Tank.json", [](Json& j) { j["turret"] = "dome"; });
    copy.Edit("content/units.json", [](Json& j) { j["units"][1]["name"] = "VRAPTOR"; });
    copy.Edit("content/nations.json", [](Json& j) { j["nations"].erase(7); });

    ContentValidation validation = ValidateContent(copy.Dir());

    // One error for each broken file, in the order models, units, nations. A first fault that
    // ended the check would leave a single entry.
    ASSERT_EQ(validation.errors.size(), 3u);
    EXPECT_NE(validation.errors[0].find("models/Tank.json: turret:"), std::string::npos);
    EXPECT_NE(validation.errors[1].find("units[1].name:"), std::string::npos);
    EXPECT_NE(validation.errors[2].find("no row for \"Tyrkey\""), std::string::npos);
    // Files that refer to units by name cannot be judged while the units are broken. They must say
    // so and give the cause, instead of adding a flood of unknown names to the errors.
    int notChecked = 0;
    for (const auto& file : validation.files) {
        if (file.line.find("not checked") != std::string::npos) {
            ++notChecked;
            EXPECT_NE(file.line.find("units.json has errors"), std::string::npos) << file.line;
        }
    }
    EXPECT_EQ(notChecked, 2);  // levels and config
}

TEST(ContentValidationTest, UnitsOfABrokenModelAreNotReportedAgain) {
    FixtureCopy copy;
    // Breaks a model without touching the units. A unit that uses the Tank then refers to a model
    // that failed to load, and reporting it as unknown would be a second message about the same
    // fault.
    copy.Edit("models/Tank.json", [](Json& j) { j["parts"][0]["color"] = "green"; });

    ContentValidation validation = ValidateContent(copy.Dir());

    // Exactly one error, so whoever mends the data is sent to the colour and not to the units.
    ASSERT_EQ(validation.errors.size(), 1u) << validation.errors.back();
    EXPECT_NE(validation.errors[0].find("models/Tank.json: parts[0].color:"), std::string::npos);
}

// The data the game ships must load; skipped until the shipped content is in the tree.
TEST(ShippedContentTest, Loads) {
    const fs::path assets(MF_ASSETS_DIR);
    // Looks for one file as a sign that content is present. GTEST_SKIP leaves the test at once, so
    // the load below is not tried without data and the run shows as skipped, not as passed.
    if (!fs::exists(assets / "content/units.json")) {
        GTEST_SKIP() << "no shipped content yet";
    }
    ContentLoadResult result = LoadContent(assets);
    EXPECT_TRUE(result.Ok()) << result.error;
}

}  // namespace
}  // namespace game
