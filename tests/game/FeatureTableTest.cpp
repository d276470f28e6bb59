/*
 * Checks which features a Game reports as on for a given pair of protocol and data versions. Two
 * helpers set up a fresh Game for each query, so no state passes from one check to the next. The
 * tests look at single features on both sides of a threshold, then at whole sets, then at the two
 * versions set apart, and last at a Game that is set up twice.
 */
#include "game/Game.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Returns the numbers in ascending order because it probes them from 0 up. The vectors compared
// with it must be in the same order, since vector equality depends on order.
std::vector<std::uint32_t> featuresOf(std::uint32_t protocolVersion, std::uint32_t dataVersion)
{
	Game game;
	game.setupFeatures(protocolVersion, dataVersion);
	std::vector<std::uint32_t> on;
	for(std::uint32_t feature = 0; feature < GAME_FEATURE_COUNT; ++feature)
		if(game.hasFeature(feature))
			on.push_back(feature);
	return on;
}

// Passes one version as both protocol and data version, so a threshold can be tested without
// knowing which of the two drives it.
bool has(std::uint32_t version, std::uint32_t feature)
{
	Game game;
	game.setupFeatures(version, version);
	return game.hasFeature(feature);
}
}

TEST(FeatureTable, EachThresholdSwitchesItsFeatureBetweenOneVersionAndTheNext)
{
	struct Case
	{
		// In the table of ends this holds the last version that still has the feature.
		std::uint32_t lastWithout;
		std::uint32_t feature;
	};
	// A feature that starts at a version: off one below it, on at it.
	const Case starts[] = {
		{769, FeatureXtea}, {769, FeatureLookTypeU16}, {779, FeatureOutfitList}, {779, FeaturePlayerStatesU16},
		{789, FeatureTextWindowWriter}, {819, FeatureNpcChannel}, {829, FeatureAdler}, {829, FeatureAccountName},
		{839, FeatureFreeCapacityU32}, {840, FeatureStackPosOnAdd}, {853, FeatureGuildEmblem},
		{859, FeatureTargetSequence}, {861, FeatureDeathPenalty}, {869, FeatureMounts}, {871, FeatureChannelMembers},
		{909, FeatureTileEnvironment}, {939, FeatureUnused30}, {952, FeaturePing}, {952, FeatureUnused32},
		{959, FeatureSpriteIdsU32}, {960, FeatureLookAtCreature}, {983, FeatureBrowseField}, {999, FeatureItemMark},
		{1053, FeatureXpGainRate}, {1056, FeatureFrameGroups}, {1079, FeatureStoreUrl}, {1093, FeatureExtraSkills},
		{1096, FeatureXpRateParts}, {1099, FeatureAssetCatalog}, {1110, FeatureSequenceNumbers},
		{1139, FeaturePlayerStatesU32}, {1199, FeatureSkillPercentHundredths}, {1214, FeatureTournament},
		{1219, FeatureEmailLogin},
	};
	// For {769, FeatureXtea} the feature must be off at 769 and on at 770.
	for(const Case& c : starts)
	{
		EXPECT_FALSE(has(c.lastWithout, c.feature)) << c.feature << " at " << c.lastWithout;
		EXPECT_TRUE(has(c.lastWithout + 1, c.feature)) << c.feature << " at " << c.lastWithout + 1;
	}
	// A feature that ends at a version: on one below it, off at it.
	const Case ends[] = {
		{840, FeatureTileRefresh}, {1079, FeatureUnused32}, {1110, FeatureAdler}, {1139, FeaturePlayerStatesU16},
		{1184, FeatureTileEnvironment}, {1184, FeatureItemMark},
	};
	for(const Case& c : ends)
	{
		// The expectations are swapped here: {1110, FeatureAdler} means on at 1110 and off at
		// 1111.
		EXPECT_TRUE(has(c.lastWithout, c.feature)) << c.feature << " at " << c.lastWithout;
		EXPECT_FALSE(has(c.lastWithout + 1, c.feature)) << c.feature << " at " << c.lastWithout + 1;
	}
}

TEST(FeatureTable, WholeSetsAtTheEdgesOfTheVersionRange)
{
	EXPECT_EQ(featuresOf(0, 0), std::vector<std::uint32_t>{FeatureTileRefresh});
	EXPECT_EQ(featuresOf(769, 769), std::vector<std::uint32_t>{FeatureTileRefresh});

	std::vector<std::uint32_t> at840;
	// The bound is inclusive: FeatureFreeCapacityU32 starts at 840 itself.
	for(std::uint32_t feature = 0; feature <= FeatureFreeCapacityU32; ++feature)
		at840.push_back(feature);
	at840.push_back(FeatureTileRefresh);
	EXPECT_EQ(featuresOf(840, 840), at840);

	// From 1220 everything is on but the ranges that ended and the seven that no version has.
	const std::vector<std::uint32_t> offFrom1220 = {FeaturePlayerStatesU16, FeatureAdler, FeatureTileEnvironment,
		FeatureUnused32, FeatureItemMark, FeatureTileRefresh, 94, 95, 96, 97, 98, 99, 100};
	std::vector<std::uint32_t> newest;
	// Built by exclusion, so a newly added feature number is expected on at 1220 unless it joins
	// the list above.
	for(std::uint32_t feature = 0; feature < GAME_FEATURE_COUNT; ++feature)
		if(std::find(offFrom1220.begin(), offFrom1220.end(), feature) == offFrom1220.end())
			newest.push_back(feature);
	EXPECT_EQ(featuresOf(1220, 1220), newest);
	EXPECT_EQ(featuresOf(1250, 1250), newest);
	EXPECT_EQ(featuresOf(0xFFFFFFFF, 0xFFFFFFFF), newest);
}

TEST(FeatureTable, TheDataVersionDecidesOnlyTheFourDataFileFeatures)
{
	const std::vector<std::uint32_t> dataFeatures = {FeatureSpriteIdsU32, FeatureAnimationDurations,
		FeatureFrameGroups, FeatureAssetCatalog};
	// Protocol 1250 is past the start of these four, so only data version 0 can keep them off.
	std::vector<std::uint32_t> withoutData = featuresOf(1250, 0);
	for(std::uint32_t feature : dataFeatures)
		EXPECT_EQ(std::count(withoutData.begin(), withoutData.end(), feature), 0) << feature;
	// FeatureTileRefresh is here because protocol 0 lies before its end at 841.
	EXPECT_EQ(featuresOf(0, 1250), (std::vector<std::uint32_t>{FeatureSpriteIdsU32, FeatureAnimationDurations,
		FeatureFrameGroups, FeatureAssetCatalog, FeatureTileRefresh}));
}

TEST(FeatureTable, EverySetupStartsFromNothing)
{
	Game game;
	// 1098 turns on features that 772 lacks, such as FeatureMounts from 870, so any leftover would
	// differ from the fresh Game.
	game.setupFeatures(1098, 1098);
	game.setupFeatures(772, 772);
	Game fresh;
	fresh.setupFeatures(772, 772);
	for(std::uint32_t feature = 0; feature < GAME_FEATURE_COUNT; ++feature)
		EXPECT_EQ(game.hasFeature(feature), fresh.hasFeature(feature)) << feature;

	// Numbers outside the table are never on, whatever the version.
	EXPECT_FALSE(game.hasFeature(GAME_FEATURE_COUNT));
	EXPECT_FALSE(game.hasFeature(0xFFFFFFFF));
}
