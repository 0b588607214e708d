#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/render/ParticleRandom.h"

namespace {

TEST(ParticleRandomTest, DrawsTheGamesSequenceForTheSameSeedAcrossRoundsAndReseeds) {
    engine::ParticleRandom particles;
    engine::Random reference;
    // Words worked out ahead now and then, in runs that end inside the seeded half of the first
    // round, across its middle, at its end and past it; 0 never prepares.
    for (int prepareEvery : {0, 1, 45, 230, 700}) {
        SCOPED_TRACE(prepareEvery);
        for (std::uint32_t seed : {engine::Random::DefaultSeed, 0u, 1u, 0x9E3779B9u * 7u, 0xFFFFFFFFu}) {
            SCOPED_TRACE(seed);
            particles.SetSeed(seed);
            reference.SetSeed(seed);
            // Past two rounds of the generator's state, with a range draw now and then.
            for (int draw = 0; draw < 1500; ++draw) {
                if (prepareEvery > 0 && draw % prepareEvery == 0) {
                    particles.Prepare(prepareEvery + draw % 3);
                }
                if (draw % 7 == 3) {
                    ASSERT_EQ(particles.Range(-2.5f, 4.0f), reference.Range(-2.5f, 4.0f)) << draw;
                } else {
                    ASSERT_EQ(particles.Next(), reference.Next()) << draw;
                }
            }
        }
    }
    // A seed set half way through a round starts over.
    particles.SetSeed(42u);
    reference.SetSeed(42u);
    EXPECT_EQ(particles.Value(), reference.Value());
    EXPECT_EQ(engine::ParticleRandom().Next(), engine::Random().Next());
}

}  // namespace
