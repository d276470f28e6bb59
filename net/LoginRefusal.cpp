/*
 * Turns a login refusal into a message window followed by a closed connection, picking one of two
 * texts by reason.
 */
#include "net/LoginRefusal.h"

#include "engine/Engine.h"
#include "ui/dialogs/MessageWindow.h"

void reportLoginRefusal(LoginRefusal refusal)
{
	if(refusal == LoginRefusal::None)
		return;
	showMessage("Connection Failed", refusal == LoginRefusal::NoRandomKey
										 ? "No secure random numbers for the encryption key are available."
										 : "The account name or password is too long.");
	g_engine.closeConnection();
}
