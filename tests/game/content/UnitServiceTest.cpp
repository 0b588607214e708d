/*
 * Checks how UnitService looks up units by name, by attack type and by next stage, and how a Unit
 * judges another against its own line. The fixture links a handful of records by hand and passes
 * their addresses to the service, so results are compared by address and no content files are
 * needed. GoogleTest builds a new fixture for each test, so renaming the starting units in one
 * test does not reach another.
 */
#include <gtest/gtest.h>

#include "game/content/Unit.h"
#include "game/content/UnitService.h"

namespace game {
namespace {

// Two lines (VRAPTOR -> STORMER, BLACKHAWK -> APACHE), the drone unit, and a second "VRAPTOR" record
// later in the list.
class UnitServiceTest : public testing::Test {
protected:
    UnitServiceTest() {
        vraptor.name = "VRAPTOR";
        vraptor.nextStage = &stormer;
        stormer.name = "STORMER";
        blackhawk.name = "BLACKHAWK";
        blackhawk.nextStage = &apache;
        apache.name = "APACHE";
        drone.name = "TU-222";
        vraptorCopy.name = "VRAPTOR";
        // The list holds pointers to the fixture's own members, so these must live as long as the
        // service uses them. Declaring the service last means it is destroyed first.
        service.SetData(UnitsData{{&vraptor, &stormer, &blackhawk, &apache, &drone, &vraptorCopy}});
    }

    Unit vraptor, stormer, blackhawk, apache, drone, vraptorCopy;
    UnitService service;
};

TEST_F(UnitServiceTest, FindsNamesExactlyAndTheFirstOfTwoRecords) {
    EXPECT_EQ(service.GetUnitByName("VRAPTOR"), &vraptor);
    EXPECT_EQ(service.GetUnitByName("vraptor"), nullptr);
    EXPECT_EQ(service.GetUnitByName("VRAPTOR "), nullptr);
    EXPECT_EQ(service.GetUnitByName(""), nullptr);
    EXPECT_EQ(service.GetBayraktarUpgrade(), &drone);
}

TEST_F(UnitServiceTest, StartedUnitsByAttackType) {
    EXPECT_EQ(service.GetStartedUnit(AttackType::Melee), &vraptor);
    EXPECT_EQ(service.GetStartedUnit(AttackType::Range), &blackhawk);
    EXPECT_EQ(service.GetStartedUnit(AttackType::None), nullptr);
    // A value outside the enumeration must give null too, not fall through to one of the two
    // starting units.
    EXPECT_EQ(service.GetStartedUnit(static_cast<AttackType>(7)), nullptr);

    // The setters take any name. One that matches no record shows up only at the lookup, as null.
    service.SetStartedMeleeUnitName("STORMER");
    service.SetStartedRangeUnitName("NOBODY");
    EXPECT_EQ(service.GetStartedUnit(AttackType::Melee), &stormer);
    EXPECT_EQ(service.GetStartedUnit(AttackType::Range), nullptr);
}

TEST_F(UnitServiceTest, UpgradeOnlyForRecordsOfTheCatalogue) {
    EXPECT_EQ(service.GetUnitUpgrade(&vraptor), &stormer);
    EXPECT_EQ(service.GetUnitUpgrade(&stormer), nullptr);  // last stage

    // The copy also points to stormer as its next stage, so null here proves that the service goes
    // by the record's address and not by its name or fields.
    Unit outsider = vraptor;  // same fields, another record
    EXPECT_EQ(service.GetUnitUpgrade(&outsider), nullptr);
    EXPECT_EQ(service.GetUnitUpgrade(nullptr), nullptr);
}

TEST_F(UnitServiceTest, AvailableUnitsAreTheCatalogueInContentOrder) {
    const auto& units = service.GetAvailableUnits();
    ASSERT_EQ(units.size(), 6u);
    EXPECT_EQ(units[0], &vraptor);
    EXPECT_EQ(units[5], &vraptorCopy);
}

TEST_F(UnitServiceTest, EmptyCatalogueFindsNothing) {
    // No SetData call is made, so this is the state before any content has arrived.
    UnitService empty;
    EXPECT_EQ(empty.GetUnitByName("VRAPTOR"), nullptr);
    EXPECT_EQ(empty.GetStartedUnit(AttackType::Melee), nullptr);
    EXPECT_EQ(empty.GetBayraktarUpgrade(), nullptr);
    EXPECT_TRUE(empty.GetAvailableUnits().empty());
}

TEST(UnitTest, IsUpwardUnit) {
    Unit a, b, c, other;
    a.nextStage = &b;
    b.nextStage = &c;
    struct Case {
        const char* label;
        const Unit* unit;
        const Unit* target;
        bool upward;
    };
    // The answer is false exactly when the target is met by following nextStage from the unit,
    // itself included. From a the walk passes a, b and c, so all three give false; from c it ends
    // at once, so c against a gives true.
    const Case cases[] = {
        {"A vs A", &a, &a, false},
        {"A vs its next stage", &a, &b, false},
        {"A vs two stages on", &a, &c, false},
        {"B vs A", &b, &a, true},
        {"C vs A", &c, &a, true},
        {"other line vs A", &other, &a, true},
        {"A vs other line", &a, &other, true},
        {"A vs none", &a, nullptr, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.unit->IsUpwardUnit(test.target), test.upward) << test.label;
    }
}

}  // namespace
}  // namespace game
