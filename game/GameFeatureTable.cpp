/*
 * Decides which protocol and data-file features are on for a pair of versions. The table maps
 * version ranges to features, and setupFeatures clears the set, walks every row and switches on
 * the features of those that match. Other code then asks hasFeature instead of comparing versions,
 * so setupFeatures has to run first and again whenever a version changes.
 */
#include "game/Game.h"

#include <initializer_list>
#include <limits>

namespace
{
// Ranges include their last version, so even the largest 32-bit version falls within an open
// range.
const std::uint32_t NO_END = std::numeric_limits<std::uint32_t>::max();

// The features that are on for the versions from `from` through `through`; the data-file features
// follow the data version, the rest the protocol version. Features 94 to 100 are on for no version:
// every version takes the narrower form they guard.
struct FeatureRange
{
	std::uint32_t from;
	std::uint32_t through;
	bool byDataVersion;
	// The list does not own its elements. The arrays behind it live as long as the table because
	// the rows are initialised in place; assigning a braced list to this field later would leave
	// it dangling.
	std::initializer_list<GameFeature> features;
};

// Row order does not matter, since each row is tested alone and can only switch features on. Where
// one form replaces another, the ranges must meet without overlap: FeaturePlayerStatesU16 ends at
// 1139 and FeaturePlayerStatesU32 starts at 1140.
const FeatureRange FEATURE_RANGES[] = {
	{0, 840, false, {FeatureTileRefresh}},
	{770, NO_END, false, {FeatureXtea, FeatureRsa, FeatureStatementId, FeatureLookTypeU16}},
	{780, NO_END, false, {FeatureFluidTable, FeatureSpeakerLevel, FeatureOutfitAddons, FeatureStamina,
		FeatureOutfitList}},
	{780, 1139, false, {FeaturePlayerStatesU16}},
	{790, NO_END, false, {FeatureTextWindowWriter}},
	{820, NO_END, false, {FeatureNpcChannel}},
	{830, 1110, false, {FeatureAdler}},
	{830, NO_END, false, {FeatureAccountName}},
	{840, NO_END, false, {FeatureLoginChallenge, FeatureFreeCapacityU32}},
	{841, NO_END, false, {FeatureStackPosOnAdd}},
	{854, NO_END, false, {FeatureGuildEmblem}},
	{860, NO_END, false, {FeatureTargetSequence}},
	{862, NO_END, false, {FeatureDeathPenalty}},
	{870, NO_END, false, {FeatureMounts, FeatureExperienceU64, FeatureUnused22}},
	{872, NO_END, false, {FeatureChannelMembers}},
	{910, NO_END, false, {FeatureTotalCapacity, FeatureBaseSkills, FeatureRegenerationTime,
		FeatureItemAnimationPhase, FeatureNpcNameInTrade}},
	{910, 1184, false, {FeatureTileEnvironment}},
	{940, NO_END, false, {FeatureUnused30}},
	{953, NO_END, false, {FeaturePing}},
	{953, 1079, false, {FeatureUnused32}},
	{960, NO_END, false, {FeatureOfflineTraining}},
	{960, NO_END, true, {FeatureSpriteIdsU32}},
	{961, NO_END, false, {FeatureLookAtCreature}},
	{963, NO_END, false, {FeatureVipDetails}},
	{971, NO_END, false, {FeaturePreviewState, FeatureClientVersionU32}},
	{980, NO_END, false, {FeatureEnterAfterDeath, FeatureLoginPending, FeatureVipStatus, FeatureSpeedFormula}},
	{984, NO_END, false, {FeatureBrowseField, FeatureContainerPages}},
	{1000, NO_END, false, {FeaturePvpMode, FeatureCreatureMark, FeatureCreatureType}},
	{1000, 1184, false, {FeatureItemMark}},
	{1035, NO_END, false, {FeatureSkillsU16}},
	{1036, NO_END, false, {FeatureCreatureIcon, FeatureUnused51}},
	{1038, NO_END, false, {FeaturePremiumUntil}},
	{1050, NO_END, true, {FeatureAnimationDurations}},
	{1053, NO_END, false, {FeatureUnused54}},
	{1054, NO_END, false, {FeatureXpGainRate}},
	{1055, NO_END, false, {FeatureDeathType}},
	{1057, NO_END, true, {FeatureFrameGroups}},
	{1061, NO_END, false, {FeatureGraphicsInfo}},
	{1071, NO_END, false, {FeatureDataSignature}},
	{1072, NO_END, false, {FeatureAuthToken}},
	{1074, NO_END, false, {FeatureSessionKey}},
	{1076, NO_END, false, {FeatureUnused62}},
	{1080, NO_END, false, {FeatureStoreUrl}},
	{1092, NO_END, false, {FeatureUnused64, FeatureUnused65, FeatureStoreServiceType}},
	{1093, NO_END, false, {FeatureStoreStates}},
	{1094, NO_END, false, {FeatureExtraSkills}},
	{1097, NO_END, false, {FeatureXpRateParts, FeatureStoreOfferTimes}},
	{1100, NO_END, true, {FeatureAssetCatalog}},
	{1102, NO_END, false, {FeatureWorldNameLine, FeatureUnused73, FeatureMarketDetailText}},
	{1110, NO_END, false, {FeatureVipGroups, FeatureCreatureExtraByte}},
	{1111, NO_END, false, {FeatureSequenceNumbers}},
	{1120, NO_END, false, {FeatureUnused78, FeatureUnused79}},
	{1130, NO_END, false, {FeatureWorldTime}},
	{1132, NO_END, false, {FeatureUnused81}},
	{1140, NO_END, false, {FeaturePlayerStatesU32, FeatureUnused83, FeatureUnused84}},
	{1150, NO_END, false, {FeatureContainerLootFlags, FeatureUnused86, FeatureUnused87}},
	{1180, NO_END, false, {FeatureUnused88, FeatureUnused89}},
	{1200, NO_END, false, {FeatureSkillPercentHundredths}},
	{1215, NO_END, false, {FeatureTournament}},
	{1220, NO_END, false, {FeatureEmailLogin}},
};
}

void Game::setupFeatures(std::uint32_t protocolVersion, std::uint32_t dataVersion)
{
	// Without the reset, going from a newer version to an older one would keep the newer features
	// on.
	m_features.reset();
	for(const FeatureRange& range : FEATURE_RANGES)
	{
		// With protocol 1100 and data 1057, FeatureFrameGroups is on but FeatureAssetCatalog stays
		// off, as both look at the data version.
		std::uint32_t version = range.byDataVersion ? dataVersion : protocolVersion;
		// Both ends count as inside: 840 has FeatureTileRefresh as well as FeatureLoginChallenge,
		// while 841 loses the first and gains FeatureStackPosOnAdd.
		if(version < range.from || version > range.through)
			continue;
		for(GameFeature feature : range.features)
			enableFeature(feature);
	}
}

// Lets code outside Game ask the global session. Inside Game's methods the member of the same name
// hides this function, so they ask their own object.
bool hasFeature(GameFeature feature)
{
	return g_game.hasFeature(feature);
}
