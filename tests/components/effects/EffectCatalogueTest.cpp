/*
 * Checks the table of picture effects and the functions that turn stored numbers into something
 * playable. The entries are tested for unique codes, usable parameter ranges and enough reveals of
 * each kind. The later tests feed in values below, inside and above the ranges, since durations,
 * step counts, grains and styles must give a usable result for any of them.
 */
#include <QSet>
#include <gtest/gtest.h>

#include "components/effects/EffectCatalogue.h"

TEST(EffectCatalogueTest, CodesAreUniqueAndEveryEntryIsPlayable)
{
    QSet<int> codes;
    for (const EffectDescription& effect : EffectCatalogue()) {
        SCOPED_TRACE(effect.Code);
        EXPECT_FALSE(codes.contains(effect.Code));
        codes.insert(effect.Code);
        EXPECT_NE(effect.Pattern, RevealPattern::Instant);
        EXPECT_FALSE(effect.Name.isEmpty());
        EXPECT_LE(effect.Param1.Minimum, effect.Param1.Maximum);
        EXPECT_GE(effect.Param1.Minimum, 1); // never a zero-step effect
        EXPECT_GE(effect.Param2.Minimum, 1);
        // Compares addresses: FindEffect must return the catalogue's own entry, not a copy.
        EXPECT_EQ(FindEffect(effect.Code), &effect);
    }
    // No effect, and codes given no meaning, are not in the catalogue.
    for (int code : {0, 1000, 1, -1, 999999})
        EXPECT_EQ(FindEffect(code), nullptr) << code;
    ASSERT_NE(FindEffect(EffectCode::DefaultPaint), nullptr);
    ASSERT_NE(FindEffect(EffectCode::DefaultTransition), nullptr);
}

TEST(EffectCatalogueTest, HasTheRevealsAShowNeeds)
{
    auto count = [](RevealPattern pattern) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const EffectDescription& effect : EffectCatalogue())
            n += effect.Pattern == pattern;
        return n;
    };
    EXPECT_EQ(count(RevealPattern::Wipe), 8);
    EXPECT_EQ(count(RevealPattern::Push), 4);
    EXPECT_EQ(count(RevealPattern::Rectangle), 2);
    EXPECT_EQ(count(RevealPattern::Iris), 2);
    for (RevealPattern pattern :
         {RevealPattern::Blinds, RevealPattern::Checkerboard, RevealPattern::BlockDissolve,
          RevealPattern::InterleavedLines, RevealPattern::Fade})
        EXPECT_GE(count(pattern), 1);
}

TEST(EffectCatalogueTest, StoredDefaultParametersLastAboutASecondAndRangesClamp)
{
    const EffectDescription& wipe = *FindEffect(2001);
    // The figures fit ten steps per unit of the first number and 2 ms per unit of the second: 5
    // and 10 give 50 steps of 20 ms, 10 and 5 give 100 steps of 10 ms.
    EXPECT_EQ(EffectDurationMs(wipe, 5, 10), 1000);     // a new show
    EXPECT_EQ(EffectDurationMs(wipe, 10, 5), 1000);     // zeros replaced by the builder
    EXPECT_EQ(EffectDurationMs(wipe, 0, 0), 20);        // below the range: one step of 2 ms each
    EXPECT_EQ(EffectDurationMs(wipe, 999, 999), 50000); // 500 steps of 100 ms at most
    EXPECT_EQ(EffectStepCount(wipe, -3), 10);
    const EffectDescription& dissolve = *FindEffect(EffectCode::DefaultPaint);
    EXPECT_EQ(EffectGrain(dissolve, 0), 1);
    EXPECT_EQ(EffectGrain(dissolve, 500), dissolve.Param3.Maximum);
    EXPECT_EQ(EffectGrain(wipe, 40), 1); // a wipe has no grain
}

TEST(EffectCatalogueTest, StylesPickPatternsAndGradients)
{
    EXPECT_EQ(FillPatternOf(1), FillPattern::Solid);
    EXPECT_EQ(FillPatternOf(0), FillPattern::Solid);
    // Numbers below 1 give Solid and don't wrap: counted round in sevens, 0 and -7 would land on
    // the seventh pattern.
    EXPECT_EQ(FillPatternOf(-7), FillPattern::Solid);
    EXPECT_EQ(FillPatternOf(2), FillPattern::Horizontal);
    EXPECT_EQ(FillPatternOf(7), FillPattern::DiagonalCross);
    EXPECT_EQ(FillPatternOf(8), FillPattern::Solid); // wraps round
    EXPECT_EQ(GradientShapeOf(1000), GradientShape::LeftToRight);
    EXPECT_EQ(GradientShapeOf(4000), GradientShape::FromCentre);
    // The thousands choose the shape and the rest is ignored, so 4999 equals 4000. Both 0 and 6000
    // give the same shape as 1000.
    EXPECT_EQ(GradientShapeOf(4999), GradientShape::FromCentre);
    EXPECT_EQ(GradientShapeOf(6000), GradientShape::LeftToRight);
    EXPECT_EQ(GradientShapeOf(0), GradientShape::LeftToRight);
    EXPECT_FALSE(GradientShapeName(GradientShapeOf(4000)).isEmpty());
    EXPECT_FALSE(FillPatternName(FillPattern::Cross).isEmpty());
}
