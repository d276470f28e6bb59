#pragma once

#include <string>

// What the file system of a folder may lack, as the file calls that stopAtFileCalls sees meet it
// there, so that a test has a program work in such a folder on any machine.
enum FolderLacks : unsigned
{
	LACKS_NOTHING = 0,
	// FAT, exFAT: a hard link fails with EPERM, and a file cannot be made without a name either
	// (EOPNOTSUPP), since only a hard link would give it one.
	LACKS_HARD_LINKS = 1,
	// Some FUSE file systems, a virtual machine's shared folders: a rename that replaces nothing
	// fails with EINVAL.
	LACKS_RENAME_NOREPLACE = 2,
	// NFS without its lock service: a lock fails with ENOLCK.
	LACKS_LOCKS = 4,
};

// The error the call fails with in a folder lacking what `lacks` holds, or 0.
int failWhatFolderLacks(unsigned lacks, const std::string& call);
