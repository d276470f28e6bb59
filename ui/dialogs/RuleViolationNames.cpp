/*
 * Turns the numeric action and reason codes of a rule violation into text. The client version
 * selects a table and the code is the index into it, so an entry's position is its meaning:
 * inserting or moving one changes the text of the codes after it. The version is read at each
 * call. The returned pointers lead to string literals, which stay valid for the whole run and must
 * not be freed.
 */
#include "ui/dialogs/RuleViolationNames.h"

#include "engine/Globals.h"

#include <iterator>

namespace
{
// Versions 772 and later. Codes 0 to 5 match the older table in kind, but code 6 is a statement
// review here, which moves the address suspension to 7.
const char* const ACTIONS[] = {"Notation", "Name Review", "Suspension", "Name Review + Suspension",
	"Suspension + Last Warning", "Name Review + Suspension + Last Warning", "Statement Review", "Address Suspension"};

// Versions below 772. With seven entries, code 6 is the address suspension and code 7 is unknown.
const char* const OLD_ACTIONS[] = {"Notation", "Name Lock", "Account Suspension", "Name Lock/Account Suspension",
	"Account Suspension + Last Warning", "Name Lock/Account Suspension + Last Warning", "Address Suspension"};

// Versions 726 to 730.
const char* const REASONS_726[] = {"1a) Insulting character name", "1b) Name made of sentence fragments",
	"1b) Name of meaningless letters", "1b) Poorly formatted name", "1c) Name not fit for a person",
	"1c) Name of a famous person", "1c) Name of a country", "1c) Name faking an identity",
	"1c) Name faking a staff role", "2a) Insulting remarks", "2b) Flooding", "2c) Unrelated advertising",
	"2c) Advertising for real money", "2d) Channel misuse", "2e) Encouraging rule breaking", "3a) Exploiting bugs",
	"3b) Exploiting game flaws", "3c) Using macros", "3d) Playing with an altered client", "3e) Intrusion attempt",
	"3f) Running several clients", "3g) Selling accounts", "3g) Sharing accounts", "4a) Threatening a moderator",
	"4b) Posing as staff", "4b) Claiming influence over staff", "4c) Deliberately false reports",
	"Excessive unprovoked player killing", "Disruptive behaviour", "Failed payment"};

// Versions below 726 and 731 to 819.
const char* const REASONS_OTHER[] = {"1a) Offensive character name", "1b) Name made of a sentence fragment",
	"1b) Name of meaningless letters", "1b) Malformed name", "1c) Name not fit for a person",
	"1c) Name of a famous person", "1c) Name of a country", "1c) Name faking a player's identity",
	"1c) Name faking a staff role", "2a) Offensive remark", "2b) Flooding", "2c) Advertising unrelated to play",
	"2c) Advertising trades for real money", "2d) Public remark in another language", "2d) Off-topic public remark",
	"2e) Encouraging rule breaking", "3a) Exploiting bugs", "3b) Exploiting game flaws", "3c) Using macros",
	"3d) Playing with unapproved software", "3e) Intrusion", "3f) Running several clients", "3g) Selling accounts",
	"3g) Sharing accounts", "4a) Threatening a moderator", "4b) Posing as an official",
	"4b) Claiming influence over moderators", "4c) False report to a moderator",
	"Excessive unprovoked player killing", "Disruptive behaviour", "Sabotaging an auction", "Failed payment"};

// Versions 820 and later.
const char* const REASONS_820[] = {"1a) Offensive Character Name", "1b) Malformed Name", "1c) Unfit Name",
	"1d) Name Encouraging Rule Breaking", "2a) Offensive Remark", "2b) Flooding", "2c) Forbidden Advertising",
	"2d) Off-Topic Public Remark", "2e) Public Remark in Another Language", "2f) Encouraging Rule Breaking",
	"3a) Exploiting Bugs", "3b) Exploiting Game Flaws", "3c) Playing with Unapproved Software", "3d) Intrusion",
	"3e) Running Several Clients", "3f) Selling or Sharing Accounts", "4a) Threatening a Moderator",
	"4b) Claiming Influence over Moderation", "4c) False Report to a Moderator", "Disruptive Behaviour",
	"Excessive Unprovoked Player Killing", "Failed Payment", "Sabotaging an Auction"};

// Taking the array by reference lets the compiler deduce N, so the bound follows the table when
// entries are added or removed. The last valid code is N - 1: REASONS_820 has 23 entries, so 22
// gives "Sabotaging an Auction" and 23 gives the `unknown` text.
template<size_t N>
const char* lookUp(const char* const (&table)[N], std::uint8_t code, const char* unknown)
{
	return code < N ? table[code] : unknown;
}
}

const char* ruleViolationActionName(std::uint8_t action)
{
	const char* const unknown = "Unknown action";
	// The tables differ in length, so each branch makes its own lookUp call with its own bound.
	return g_clientVersion >= 772 ? lookUp(ACTIONS, action, unknown) : lookUp(OLD_ACTIONS, action, unknown);
}

const char* ruleViolationReasonName(std::uint8_t reason)
{
	const char* const unknown = "Unknown reason";
	const std::uint32_t version = g_clientVersion;
	// The table must fit the version, as the same code means different things: 14 is "2e)
	// Encouraging rule breaking" for version 728, "2d) Off-topic public remark" for 760 and "3e)
	// Running Several Clients" for 820.
	if(version >= 726 && version <= 730)
		return lookUp(REASONS_726, reason, unknown);
	if(version >= 820)
		return lookUp(REASONS_820, reason, unknown);
	// Reached by the versions below 726 and from 731 to 819, which the two tests above leave over.
	return lookUp(REASONS_OTHER, reason, unknown);
}
