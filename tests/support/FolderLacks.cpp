/*
 * Matches a file call's text against a set of flags to pick its error number.
 */
#include "support/FolderLacks.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

int failWhatFolderLacks(unsigned lacks, const std::string& call)
{
	const std::string noReplace = " replacing nothing";
	// LACKS_HARD_LINKS is 3, holding the unnamed-files bit 1; masking that out leaves 2, so a
	// folder lacking only unnamed files still links.
	if((lacks & LACKS_HARD_LINKS & ~LACKS_UNNAMED_FILES) != 0 && call.rfind("link ", 0) == 0)
		return EPERM;
	if((lacks & LACKS_UNNAMED_FILES) != 0 && call.rfind("tmpfile ", 0) == 0)
		return EOPNOTSUPP;
	// The size check keeps the subtraction below from wrapping on a short call.
	if((lacks & LACKS_RENAME_NOREPLACE) != 0 && call.rfind("rename ", 0) == 0 && call.size() > noReplace.size() &&
		call.compare(call.size() - noReplace.size(), noReplace.size(), noReplace) == 0)
		return EINVAL;
	if((lacks & LACKS_LOCKS) != 0 && call.rfind("lock ", 0) == 0)
		return ENOLCK;
	// The mode is the call's last word.
	if((lacks & LACKS_STICKY_BIT) != 0 && call.rfind("chmod ", 0) == 0 &&
		(std::stoul(call.substr(call.rfind(' ') + 1), nullptr, 8) & S_ISVTX) != 0)
		return EPERM;
	return 0;
}
