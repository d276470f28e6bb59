#pragma once

// What a dialog belongs to, said where it is made. The program's own dialogs (the way in with its
// notices and refusals, the options, the program's own messages) outlive a game session; the
// game's, which the player's actions in the game and the game's messages from the server open, end
// with the session even when it never entered the game.
enum class DialogOwner
{
	Program,
	Game
};
