/*
 * Turns a hint number into a dialog, an action elsewhere in the client, or nothing.
 * showTutorialHint first deals with the numbers that need no dialog, then applies the limit on
 * open dialogs, and only then looks up the table entry from which the window is built. The text
 * lines get consecutive element ids, and the close handler depends on that unbroken run to collect
 * the text again before it closes the window.
 */
#include "ui/dialogs/TutorialHints.h"

#include "engine/Engine.h"
#include "foundation/DebugLog.h"
#include "game/Game.h"
#include "gui/DialogWidgets.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Separator.h"
#include "gui/GUI_StaticImage.h"
#include "gui/GUI_Window.h"
#include "ui/dialogs/DialogTypes.h"
#include "ui/panels/PanelFlashes.h"

#include <string>
#include <vector>

namespace
{
// The lines after the first take the ids that follow. Another label given the next free id would
// be read as a further line on closing.
const std::int32_t FIRST_LINE_ELEMENT = 1001;
const std::uint32_t CLOSE_EVENT = 1000;
const std::uint16_t HINT_PICTURE_SHEET = 1;

// A region of the hint picture sheet copied 1:1 to (x, y) of the window.
struct Picture
{
	std::int32_t m_width;
	std::int32_t m_height;
	std::int32_t m_x;
	std::int32_t m_y;
	std::int32_t m_sourceX;
	std::int32_t m_sourceY;
};

// Key words stand between braces; they are drawn in the highlight colour.
struct HintDialog
{
	std::uint8_t m_hint;
	std::int32_t m_width;
	std::int32_t m_height;
	// These point at string literals, which live as long as the program, so nothing has to free
	// them.
	std::vector<const char*> m_lines;
	std::vector<Picture> m_pictures;
	// Distances from the bottom edge; a few dialogs differ from the common ones.
	std::int32_t m_separatorWidth = 0; // 0: the window width less 26
	// From the window's bottom edge to the top of the buttons: with a height of 251 they start at
	// 221.
	std::int32_t m_buttonsFromBottom = 30;
	std::int32_t m_separatorFromBottom = 40;
};

// Used for numbers that findHintDialog does not know. Its buttons start at 107 - 29 = 78 and its
// separator, 163 - 26 = 137 wide, at 107 - 39 = 68.
const HintDialog UNKNOWN_HINT = {0, 163, 107, {"Unknown tutorial hint"}, {}, 0, 29, 39};

// Every hint with a dialog of its own; the others act or do nothing.
const HintDialog* findHintDialog(std::uint8_t hint)
{
	// Built once, on the first call, and kept until the program ends, so the pointer returned into
	// it stays valid. Numbers that showTutorialHint handles itself, such as 3 or 7, have no entry.
	static const HintDialog dialogs[] = {
		{1, 433, 164,
			{"Welcome! Walk with the {arrow keys}, or {left-click} the spot",
				"where you want to go."},
			{{43, 30, 186, 74, 233, 340}, {18, 27, 274, 74, 276, 340}}, 0, 29},
		{2, 428, 259,
			{"You can also {left-click} a spot on the {automap} to walk there.",
				"A new marker waits on the automap.",
				"Close this window and try it."},
			{{110, 110, 160, 89, 233, 230}}, 0, 29},
		{4, 430, 251,
			{"There is a chest in this room. {Right-click} it and",
				"choose {Open} in the menu."},
			{{50, 57, 130, 74, 180, 113}, {128, 89, 162, 102, 212, 141}}},
		{5, 428, 371,
			{"The new bag holds a coat. {Drag} the coat",
				"from the bag onto your {armour slot}",
				"to put it on."},
			{{118, 171, 153, 89, 343, 126}, {108, 64, 177, 248, 367, 285}}},
		{6, 434, 324,
			{"It is dark down here. {Right-click} the torch and",
				"choose {Use} to light it; use it again to put it out.",
				"Many things can be used:",
				"try it on whatever you find."},
			{{169, 160, 128, 104, 0, 222}}},
		{8, 426, 245,
			{"You killed a creature. To see what it carried,",
				"{right-click} its body and",
				"choose {Open}."},
			{{172, 82, 118, 89, 0, 126}, {120, 42, 183, 143, 65, 180}}},
		{9, 389, 137,
			{"This window shows the loot. {Drag} the",
				"{cockroach leg} into your bag. A trader in",
				"town pays for three of them."},
			{}},
		{10, 433, 290,
			{"A pile of loose stones blocks the way east.",
				"Take the {shovel} from your inventory,",
				"choose {Use with} and click the pile",
				"to dig it away."},
			{{203, 113, 112, 104, 0, 0}, {148, 13, 144, 217, 32, 113}}},
		{11, 422, 275,
			{"To climb out of the cave, take your {rope},",
				"choose {Use with} and click",
				"the {rope spot} on the ground."},
			{{190, 80, 102, 89, 203, 0}, {64, 86, 294, 98, 393, 9}, {148, 46, 134, 169, 235, 80}}},
		{13, 426, 403,
			{"This is the {trade window} of a merchant.",
				"{Sell} shows what the merchant buys from you,",
				"{Buy} what the merchant sells.\n",
				"To sell your {meat} or {ham},",
				"choose it in the list,",
				"set the amount with the {slider}",
				"and press {Ok}."},
			{{175, 161, 128, 161, 300, 348}, {28, 21, 259, 322, 431, 509}}},
		{14, 427, 182,
			{"Welcome to the village! New marks on your {automap}",
				"show where the townsfolk live.",
				"{Talk} to them: they have work and advice.",
				"Fight creatures outside the walls for money",
				"and experience. At {level 8} you may choose",
				"a vocation."},
			{}},
		{16, 434, 228,
			{"Careful: here characters may {attack} each other.",
				"A {white skull} marks one who attacked another",
				"player, a {red skull} one who killed",
				"too many."},
			{{64, 64, 154, 104, 169, 230}, {64, 64, 220, 104, 169, 294}}},
		{20, 423, 384,
			{"Only {premium accounts} may enter the area",
				"beyond this point."},
			{{300, 250, 62, 74, 0, 382}}},
		{21, 253, 149, {"Walk onto {stairs} with the {arrow keys}."}, {{43, 30, 104, 59, 233, 340}}},
		{22, 242, 242, {"Type {hello} in {Local Chat}."}, {{163, 123, 39, 59, 457, 0}}},
		{23, 268, 255, {"{Right-click} exactly on a {ladder}."},
			{{71, 91, 38, 59, 461, 123}, {126, 71, 103, 124, 526, 188}}},
		{24, 402, 358,
			{"{Drag} the branch aside, then take it,",
				"choose {Use with} and click",
				"the {cart}."},
			{{153, 210, 78, 89, 475, 259}, {92, 138, 231, 152, 628, 322}}},
		{25, 426, 232,
			{"In {close combat}, stay near but do not get surrounded.",
				"Keep a {health potion} ready."},
			{{108, 98, 162, 74, 620, 0}}},
		{33, 359, 242, {"Type the spell's words in the {chat} and press {Enter}."},
			{{163, 123, 98, 59, 711, 488}}, 293},
		{30, 290, 340, {"Fill in the {hotkeys} window."},
			{{238, 220, 26, 59, 0, 632}, {8, 1, 171, 279, 145, 852}}},
		{31, 219, 288, {"Cast your new spell with {F1}."}, {{183, 169, 18, 59, 720, 320}}},
		{32, 319, 336,
			{"{Right-click} the rune, choose {Use with},",
				"then click the {monster}."},
			{{114, 63, 71, 74, 300, 509}, {147, 70, 93, 130, 322, 565}, {175, 87, 72, 189, 301, 624}}},
		{35, 290, 355, {"Fill in the {hotkeys} window."}, {{238, 236, 26, 59, 238, 711}}},
		{36, 213, 208, {"Cast your new spell with {F2}."}, {{92, 89, 60, 59, 800, 222}}},
		{37, 420, 258,
			{"Press the {chase} icon of the combat controls,",
				"then click a {cockroach} in the {battle list}."},
			{{51, 78, 101, 74, 620, 98}, {5, 16, 96, 129, 615, 153}, {179, 66, 144, 132, 663, 156}}},
		{38, 415, 358,
			{"{Open} the dead cockroach and {drag}",
				"its leg into your bag."},
			{{97, 109, 48, 74, 476, 614}, {249, 160, 116, 139, 544, 679}}, 385},
		{26, 409, 217, {"Keep your {distance}: fewer hit points, but a stronger attack."},
			{{148, 98, 130, 59, 652, 222}}},
		{28, 359, 242, {"Type the spell's words in the {chat} and press {Enter}."}, {{163, 123, 98, 59, 0, 852}}},
		{29, 289, 328, {"Open {Hotkeys} in the {Options} menu."},
			{{128, 145, 26, 59, 475, 469}, {113, 179, 149, 89, 598, 499}}},
	};
	// Hints 27 and 34 repeat the dialogs of 26 and 29.
	if(hint == 27 || hint == 34)
		hint = std::uint8_t(hint - (hint == 27 ? 1 : 5));
	// The entries are not in numeric order, so the search goes through them one by one. It
	// compares the replaced number: 27 has become 26, and 34 has become 29.
	for(const HintDialog& dialog : dialogs)
	{
		if(dialog.m_hint == hint)
			return &dialog;
	}
	return nullptr;
}

// Braces around key words become the highlight colour and the return to the label's colour.
std::string highlighted(const char* text)
{
	// Neither brace reaches the result, so a hint cannot show a literal one. "{Open}" becomes nine
	// bytes: four for the opening brace, the four letters, and one for the closing brace.
	std::string line;
	for(const char* c = text; *c; ++c)
	{
		if(*c == '{')
			line += "\x0E\xFF\x7F\x7F";
		else if(*c == '}')
			line += '\x0F';
		else
			line += *c;
	}
	return line;
}

void showHintDialog(const HintDialog& hint)
{
	const std::int32_t width = hint.m_width;
	const std::int32_t height = hint.m_height;
	auto* window = new GUI_Window(Rect(0, 0, width, height), "Tutorial Hint",
		TUTORIAL_HINT_DIALOG_TYPE, DialogOwner::Game);
	// Ids and rows are counted apart because a blank row must not leave a gap in the ids: the
	// close handler stops at the first id it cannot find.
	std::int32_t element = FIRST_LINE_ELEMENT;
	std::int32_t slot = 0;
	for(const std::string text : hint.m_lines)
	{
		// Rows are 14 pixels apart, starting at 34. In hint 13 the first three lines stand at 34,
		// 48 and 62; the third ends in a line feed, so the fourth skips 76 and stands at 90, while
		// its id is still the next one.
		auto* label = new GUI_Label(Rect(18, 34 + 14 * slot, 0, 0), highlighted(text.c_str()), element, 223, 223, 223);
		label->setFont(1);
		window->addChild(label);
		++element;
		// A line that ends in a line feed leaves the next slot blank.
		slot += !text.empty() && text.back() == '\n' ? 2 : 1;
	}
	for(const Picture& picture : hint.m_pictures)
		window->addChild(new GUI_StaticImage(Rect(picture.m_x, picture.m_y, picture.m_width, picture.m_height),
			HINT_PICTURE_SHEET, picture.m_sourceX, picture.m_sourceY, 0, ""));
	// The separator starts at x 13, so taking 26 off the width leaves 13 pixels free on both
	// sides: a window 253 wide gets one of 227, ending at 240. Hint 33 sets 293 itself, where the
	// rule would give 333.
	const std::int32_t separatorWidth = hint.m_separatorWidth ? hint.m_separatorWidth : width - 26;
	window->addChild(new GUI_Separator(Rect(13, height - hint.m_separatorFromBottom, separatorWidth, 2), 0));
	// Two buttons lie on the same spot and differ only in their element id. Both report
	// CLOSE_EVENT, so it makes no difference to the handler which one was pressed.
	for(const std::int32_t buttonElement : {DISMISS_ELEMENT_ID, CONFIRM_ELEMENT_ID})
	{
		// The right edge lines up with that of a separator of the default width: at a width of 253
		// the button runs from 197 to 240.
		window->addChild(dialogButton(Rect(width - 56, height - hint.m_buttonsFromBottom, 43, 20), "Close",
			buttonElement, onTutorialHintDialog, CLOSE_EVENT));
	}
	g_engine.showDialog(window, false);
}
}

// The switch comes before the limit, so hints that flash a panel or request the outfit still work
// when the maximum number of hint dialogs is open.
void showTutorialHint(std::uint8_t hint)
{
	switch(hint)
	{
		// These numbers have no table entry; without this early return they would open the
		// "Unknown tutorial hint" window.
		case 3:
		case 15:
		case 17:
		case 18:
			return;
		case 7:
			flashBattleList();
			return;
		case 12:
			g_game.sendRequestOutfit();
			return;
		case 19:
			flashStatusBars();
			return;
		default:
			break;
	}
	// Checked before a window is built. With eight open the ninth is dropped, and the next hint
	// gets through once one has been closed.
	if(g_engine.countDialogs(TUTORIAL_HINT_DIALOG_TYPE) >= MAX_OPEN_TUTORIAL_HINTS)
	{
		// to_string turns the byte into an int, so the log shows the number and not a character.
		DebugLog::addLogLine(DEBUG_LOG_WARNING, "[showTutorialHint] Hint " + std::to_string(hint) +
			" dropped: " + std::to_string(MAX_OPEN_TUTORIAL_HINTS) + " hint windows are open already.");
		return;
	}
	const HintDialog* dialog = findHintDialog(hint);
	// Numbers outside the table, such as 0 or 39, end up here with a null pointer.
	showHintDialog(dialog ? *dialog : UNKNOWN_HINT);
}

void onTutorialHintDialog(std::uint32_t eventId, std::int32_t)
{
	if(eventId != CLOSE_EVENT)
		return;
	GUI_Window* current = currentDialogOfType(TUTORIAL_HINT_DIALOG_TYPE);
	if(!current)
		return;
	std::string message;
	// Walks the ids from the first line until one has no label. The space after each line keeps
	// the last word of one from running into the first of the next, and leaves one at the end of
	// the message.
	for(std::int32_t element = FIRST_LINE_ELEMENT;; ++element)
	{
		const auto* label = current->findChildAs<GUI_Label>(element);
		if(!label)
			break;
		message += label->getText() + " ";
	}
	// The text is gathered before closing because the labels are children of the window.
	g_game.showTextMessage(MessageMode::TutorialHint, message);
	g_engine.closeDialog(current);
}
