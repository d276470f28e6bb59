#include "game/Chat.h"

Chat g_chat;
