#pragma once

#include "gui/DialogOwner.h"

#include <cstdint>
#include <string>

// The general message box (dialog type 12): the title, one label per text line and "Ok". There is
// one at a time: a new message replaces the one shown or waiting. Outside the game its "Ok" also
// drops the connection and any pending web login, so that dismissing a login notice returns the
// player cleanly to the start screen; with no character list to go back to, the account's password
// and session key are wiped too. The caller says whose box it is: the way in's notices and
// refusals and the program's own messages are the program's; a game's message from the server is
// the game's, and goes with a session that closes before entering.
void showMessage(const std::string& title, const std::string& text, DialogOwner owner);
// The notice of a connection under way, a message titled "Connecting": the player waits on it until
// the server's answer or a failure replaces it.
void showConnectingNotice(const std::string& text);
// Whether such a notice is shown or waiting: nothing has answered the player yet.
bool isConnectingNoticeShown();
void onMessage(std::uint32_t eventId, std::int32_t value);
// Whether the message box shown or waiting is this very message.
bool isMessageShown(const std::string& title, const std::string& text);
// Shows the message unless it is the one shown or waiting; true when it was shown. A server may
// repeat a message thousands of times in one packet: a box already saying the same is enough, and a
// box for each would hold up the frame and take memory for nothing.
bool showMessageOnce(const std::string& title, const std::string& text, DialogOwner owner);
