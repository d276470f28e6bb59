#pragma once

// The chat manager, as far as the widgets ask it yet: whether letter keys walk (the W/A/S/D mode)
// instead of typing.
class Chat
{
public:
	bool isWasdMode() const { return m_wasdMode; }
	void setWasdMode(bool on) { m_wasdMode = on; }

private:
	bool m_wasdMode = false;
};

extern Chat g_chat;
