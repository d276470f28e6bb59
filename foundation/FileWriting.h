#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// Who may read what the client makes for the player: the player alone, as SDL makes the preference
// folder. A saved chat tab holds private conversations, the settings hotkey texts and VIP notes, an
// area file the player's marks. The umask may take more away, never give more.
const mode_t PLAYER_FILE_MODE = 0600;
const mode_t PLAYER_FOLDER_MODE = 0700;

// The one way the client writes a file the player keeps: settings, explored-map files, saved chat
// tabs, screenshots. What is at the path is looked at before anything is written, so that the
// write loses nothing that is there:
// - a symbolic link is followed to the file it names (a settings file kept in a dotfiles folder,
//   say), and that file is written; the link stays. A link that leads to nothing or never ends is
//   refused: following it would put the file where the player does not look for it, or nowhere;
// - in a folder that everyone may write and only owners may clear (as /tmp), a link is followed
//   only when the player or the folder's owner made it, as the system itself does: another user's
//   link there could lead the player's write into any file of the player's;
// - anything but a regular file (a named pipe, a folder, a device) is refused: opening a pipe for
//   writing would wait for a reader, and the main loop with it. Files are opened without waiting
//   and checked on the opened descriptor, which no rename can swap.
enum class FileWrite
{
	WRITTEN,
	NOT_REGULAR,
	DANGLING_LINK,
	ENDLESS_LINK,
	// Another user's link in a folder that everyone may write.
	FOREIGN_LINK,
	// Only a new file is wanted, and something is at the path.
	EXISTS,
	// The file, or a file beside it, could not be made or opened: no folder, no permission, or
	// another program holds the file locked.
	NOT_OPENED,
	// Opened, but the bytes did not all reach it: a full disk, a size limit.
	NOT_WRITTEN,
};

// The file that a write to `path` lands in: `path` itself, or the end of its chain of symbolic
// links. WRITTEN when that file is a regular file, or is missing, in a folder that this user may
// make files in (a write creates it, or a new file beside it); else why it cannot be written.
FileWrite findWriteTarget(const std::string& path, std::string& target);

// Puts `bytes` in place of the file that `path` names: they are written to a new file beside it,
// brought to the disk and then renamed over it, so that a stop, a crash or a failed write leaves the
// old file whole. A replaced file keeps its permissions; a new one is made with PLAYER_FILE_MODE. What
// a stopped save left beside the file goes at the next save, where the file system keeps the bit of
// a file's mode by which a save marks its own (on FAT it stays); a file of the player's that only
// has such a name stays. Clients saving one file at one moment each land whole, the last one staying.
FileWrite replaceFile(const std::string& path, std::string_view bytes);

// Appends `bytes` to the file that `path` names, creating it with PLAYER_FILE_MODE when missing; a
// file that is there keeps its permissions. A failed append leaves the file as it was, with what
// other clients appended to it meanwhile.
FileWrite appendToFile(const std::string& path, std::string_view bytes);

// Writes `bytes` as a new file at `path`, made with PLAYER_FILE_MODE, only when nothing at all is
// there, a link or a named pipe included (EXISTS). The file takes the name only once its bytes are on
// the disk, as in replaceFile: a stop at any moment leaves at `path` nothing or the whole file, and
// what it left beside it goes at the next write there.
FileWrite createNewFile(const std::string& path, std::string_view bytes);

// Whether `name` still names the file open at `descriptor`, and that file has not been taken away:
// what was opened or made at a name may since have been renamed, or removed and another file made in
// its place, by another client of the player's say. A file is taken away by its name only after
// this look, so that only one's own goes.
bool namesOpenFile(const std::string& name, int descriptor);

// Clients of the player lock a file they work on (a save its new file, the automap a file it takes
// aside) so that another client leaves it alone meanwhile. Where the file system keeps no locks,
// each use says what a lock counts as: had, where two clients working on one file at once both do
// what one would; held by another, where taking the file away could undo another client's work.
enum class WithoutLocks
{
	HAD,
	HELD,
};

// Takes the lock of the open file without waiting, held until the descriptor is closed; false when
// another holds it.
bool lockNow(int descriptor, WithoutLocks withoutLocks);

// Whether the file open at `descriptor`, opened at `name` and of the given `status`, is a leftover of
// this user's that nobody holds: a regular file of this user's whose lock this call has taken, and
// that `name` still names. It may then be taken away or moved by that name, before the descriptor is
// closed. What tells a leftover from a file of the player's with such a name is the caller's.
bool isUnheldLeftover(const std::string& name, int descriptor, const struct stat& status, WithoutLocks withoutLocks);

// Why a file was not written: "is not a regular file", "is a symbolic link to nothing" and so on.
std::string unwrittenReason(FileWrite result);
// The same with the file's path in front.
std::string describeUnwrittenFile(const std::string& path, FileWrite result);
