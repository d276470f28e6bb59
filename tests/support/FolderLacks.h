#pragma once

#include <string>

// What the file system of a folder may lack, as the file calls that stopAtFileCalls sees meet it
// there, so that a test has a program work in such a folder on any machine.
enum FolderLacks : unsigned
{
	LACKS_NOTHING = 0,
	// Network and many FUSE file systems: a file cannot be made without a name; making one fails
	// with EOPNOTSUPP.
	LACKS_UNNAMED_FILES = 1,
	// No hard links, as on FAT and exFAT: a hard link fails with EPERM, and a file cannot be made
	// without a name either, since only a hard link would give it one.
	LACKS_HARD_LINKS = 2 | LACKS_UNNAMED_FILES,
	// Some FUSE file systems, a virtual machine's shared folders: a rename that replaces nothing
	// fails with EINVAL.
	LACKS_RENAME_NOREPLACE = 4,
	// NFS without its lock service: a lock fails with ENOLCK.
	LACKS_LOCKS = 8,
	// FAT and exFAT keep no mode bits beyond who may read and write: a change of mode that sets the
	// sticky bit fails with EPERM.
	LACKS_STICKY_BIT = 16,
	FAT = LACKS_HARD_LINKS | LACKS_STICKY_BIT,
};

// The error the call fails with in a folder lacking what `lacks` holds, or 0.
int failWhatFolderLacks(unsigned lacks, const std::string& call);
