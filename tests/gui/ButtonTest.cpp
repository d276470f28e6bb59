/*
 * Drives buttons, icons, check boxes, radio widgets and static images, and checks what they draw,
 * report and show as a tooltip. Drawing is read back from the calls the fixture's surface records
 * during one render. Pointer events go straight to a widget where only its own press state
 * matters, and through SDL's queue or the engine where a window has to pass them on. Reports reach
 * reports() only once drainEvents() has run, so the tests drain before they compare.
 */
#include "GuiFixture.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "gui/GUI_Button.h"
#include "gui/GUI_CheckBox.h"
#include "gui/GUI_Icon.h"
#include "gui/GUI_RadioButton.h"
#include "gui/GUI_RadioIcon.h"
#include "gui/GUI_StaticImage.h"
#include "gui/GUI_ToolTip.h"
#include "gui/GUI_Window.h"
#include "support/SdlMouse.h"

namespace
{
// The number given to setHandler(), then the value reported; a check box reports 1 when ticked and
// 0 when not.
typedef std::vector<std::pair<std::uint32_t, std::int32_t>> Reports;

class ButtonTest : public GuiTest
{
protected:
	// The first picture a widget draws: sheet, source x, source y, destination x, y, width, height.
	std::vector<std::int64_t> firstPicture(GUI_Element& widget)
	{
		// Older calls are dropped first, so drawnTexts() read after this also sees just this
		// render. A widget that draws no picture gives an empty list, which callers that index the
		// result must not get.
		surface().m_calls.clear();
		widget.render();
		std::vector<SurfaceCall> pictures = surface().callsTo("drawPicture");
		return pictures.empty() ? std::vector<std::int64_t>{} : pictures.front().arguments;
	}
};

// The source corners expected in sheet 3 before and during a press, for a button asked to be width
// wide. finalWidth is what its rectangle and the drawn picture end up with.
struct ButtonStyleCase
{
	std::int32_t width;
	std::int64_t normalX, normalY, pressedX, pressedY;
	std::int32_t finalWidth;
};

TEST_F(ButtonTest, TheWidthPicksThePicturesAndSomeWidthsNarrowTheButton)
{
	// The width asked for picks the picture, not the narrowed one: 43, 44 and 45 all end 43 wide
	// but start at source x 2, 75 and 118. Width 60 expects the corner (0, 0), pressed or not.
	const ButtonStyleCase cases[] = {
		{34, 174, 138, 174, 158, 34},
		{42, 60, 372, 60, 385, 42},
		{43, 2, 138, 2, 158, 43},
		{44, 75, 452, 75, 472, 43},
		{45, 118, 452, 118, 472, 43},
		{48, 0, 255, 48, 255, 48},
		{58, 236, 252, 294, 252, 58},
		{75, 0, 452, 0, 472, 75},
		{86, 45, 138, 45, 158, 86},
		{87, 180, 404, 266, 404, 86},
		{88, 352, 96, 352, 116, 86},
		{60, 0, 0, 0, 0, 60},
	};
	for(const ButtonStyleCase& test : cases)
	{
		SCOPED_TRACE(test.width);
		GUI_Button button(Rect(10, 20, test.width, 20), "Go", 0, "");
		EXPECT_EQ(button.getRect().w, test.finalWidth);
		EXPECT_EQ(firstPicture(button), (std::vector<std::int64_t>{3, test.normalX, test.normalY, 10, 20,
			test.finalWidth, 20}));
		// The top left corner itself counts as inside the button.
		button.onLButtonDown(10, 20);
		EXPECT_EQ(firstPicture(button), (std::vector<std::int64_t>{3, test.pressedX, test.pressedY, 10, 20,
			test.finalWidth, 20}));
	}
}

TEST_F(ButtonTest, TheCaptionIsCentredInFontTwoAndSinksWithThePress)
{
	// "Go" measures 10 pixels: half of it is 5.
	GUI_Button button(Rect(100, 50, 86, 20), "Go", 0, "");
	// Called for its render alone. The caption starts at 100 + 86 / 2 - 5 = 138, and a press moves
	// it one pixel right and down.
	firstPicture(button);
	EXPECT_EQ(drawnTexts(), (std::vector<std::tuple<std::int64_t, std::int64_t, std::string>>{{138, 56, "Go"}}));
	button.onLButtonDown(100, 50);
	firstPicture(button);
	EXPECT_EQ(drawnTexts(), (std::vector<std::tuple<std::int64_t, std::int64_t, std::string>>{{139, 57, "Go"}}));
}

// Each step: 'd' press, 'o' move out, 'i' move back in, 'u' release.
struct PressCase
{
	const char* steps;
	// Reports expected from one widget; the test drives two, so it compares with twice this
	// number.
	std::size_t reports;
};

TEST_F(ButtonTest, AClickCompletesOnlyWhenReleasedOverTheWidget)
{
	// Moving out only suspends a press, since moving back in revives it. A release uses the press
	// up: a second one reports nothing more, and one without a press reports nothing at all.
	const PressCase cases[] = {
		{"du", 1},
		{"dou", 0},
		{"doiu", 1},
		{"u", 0},
		{"duu", 1},
		{"oiu", 0},
	};
	for(const PressCase& test : cases)
	{
		SCOPED_TRACE(test.steps);
		GUI_Button button(Rect(10, 10, 86, 20), "", 0, "");
		GUI_Icon icon(Rect(10, 10, 32, 32), 7, 0, 0, 32, 0, 0, "");
		button.setHandler(recordReport, 1);
		icon.setHandler(recordReport, 2);
		for(GUI_Element* widget : {static_cast<GUI_Element*>(&button), static_cast<GUI_Element*>(&icon)})
			for(const char* step = test.steps; *step; ++step)
			{
				// The release is sent at (15, 15) even after a move out, so "dou" stays silent
				// only if the widget remembers from its last move that the pointer left.
				if(*step == 'd')
					widget->onLButtonDown(15, 15);
				else if(*step == 'o')
					widget->onMouseMove(200, 15, true);
				else if(*step == 'i')
					widget->onMouseMove(15, 15, true);
				else
					widget->onLButtonUp(15, 15);
			}
		// The clicks above are still waiting in the queue, so this drops just the reports of the
		// case before.
		reports().clear();
		drainEvents();
		EXPECT_EQ(reports().size(), test.reports * 2);
	}
}

TEST_F(ButtonTest, APointerOutsideTheHolderIsNotOverTheButton)
{
	GUI_Button button(Rect(10, 10, 86, 20), "", 0, "Tip");
	button.setHandler(recordReport, 1);
	button.onLButtonDown(15, 15);
	// The point lies within the button; the false alone says that the pointer is not over the
	// holder. The press must lapse as if the pointer had left, and no tooltip may appear.
	button.onMouseMove(15, 15, false);
	button.onLButtonUp(15, 15);
	drainEvents();
	EXPECT_TRUE(reports().empty());
	EXPECT_EQ(g_engine.getToolTip(), nullptr);
}

TEST_F(ButtonTest, ACheckBoxTogglesOnlyOnAClickOfItsOwnAndReportsEveryState)
{
	auto* window = new GUI_Window(Rect(0, 0, 300, 200), "Boxes", 5, DialogOwner::Program);
	g_engine.showDialog(window, true);
	auto* button = new GUI_Button(Rect(10, 30, 86, 20), "Ok", 0, "");
	auto* box = new GUI_CheckBox(Rect(10, 60, 150, 22), "Sound", false, 0, 200, 200, 200);
	button->setHandler(recordReport, 1);
	box->setHandler(recordReport, 2);
	button->setInteractive();
	box->setInteractive();
	window->addChild(button);
	window->addChild(box);
	const Rect& boxRect = box->getRect();
	const std::int32_t insideX = boxRect.x + 5;
	const std::int32_t y = boxRect.y + 5;
	// Through SDL's queue, the steps apart in time.
	auto mouse = [](std::uint32_t type, std::int32_t atX, std::int32_t atY) {
		g_tickStamp += 100;
		sendMouse(type, atX, atY);
	};

	// Pressed on the button, released on the box: neither acts.
	mouse(SDL_MOUSEMOTION, button->getRect().x + 5, button->getRect().y + 5);
	mouse(SDL_MOUSEBUTTONDOWN, button->getRect().x + 5, button->getRect().y + 5);
	mouse(SDL_MOUSEMOTION, insideX, y);
	mouse(SDL_MOUSEBUTTONUP, insideX, y);
	EXPECT_FALSE(box->isChecked());
	// A click on the box ticks it.
	mouse(SDL_MOUSEBUTTONDOWN, insideX, y);
	mouse(SDL_MOUSEBUTTONUP, insideX, y);
	EXPECT_TRUE(box->isChecked());
	// Pressed on it and released beside it: nothing; moved back over it first: it toggles.
	mouse(SDL_MOUSEBUTTONDOWN, insideX, y);
	// x + w is the first column past the box, so the right edge is outside, while the corner (x,
	// y) used further down is inside.
	mouse(SDL_MOUSEMOTION, boxRect.x + boxRect.w, y);
	mouse(SDL_MOUSEBUTTONUP, boxRect.x + boxRect.w, y);
	EXPECT_TRUE(box->isChecked());
	mouse(SDL_MOUSEMOTION, insideX, y);
	mouse(SDL_MOUSEBUTTONDOWN, insideX, y);
	mouse(SDL_MOUSEMOTION, boxRect.x + boxRect.w, y);
	mouse(SDL_MOUSEMOTION, boxRect.x, boxRect.y);
	mouse(SDL_MOUSEBUTTONUP, boxRect.x, boxRect.y);
	EXPECT_FALSE(box->isChecked());
	// The box is clear already, yet setting it reports again: this is the last {2, 0} below. The
	// first two entries come from the two completed clicks, and the button adds none.
	box->setChecked(false);
	drainEvents();
	EXPECT_EQ(reports(), (Reports{{2, 1}, {2, 0}, {2, 0}}));
}

TEST_F(ButtonTest, ACheckBoxDrawsItsFrameTickAndCaption)
{
	GUI_CheckBox box(Rect(10, 60, 150, 22), "Sound", true, 0, 1, 2, 3);
	surface().m_calls.clear();
	box.render();
	std::vector<SurfaceCall> tiles = surface().callsTo("drawPictureTiled");
	// Stops the test here if an edge is missing, as tiles[3] would then read past the end.
	ASSERT_EQ(tiles.size(), 4u);
	EXPECT_EQ(tiles[0].arguments, (std::vector<std::int64_t>{3, 0, 96, 96, 2, 10, 60, 150, 1}));
	// The right edge fits between the top and bottom ones: x is 10 + 150 - 1 = 159, and the height
	// 22 - 2 = 20.
	EXPECT_EQ(tiles[3].arguments, (std::vector<std::int64_t>{3, 276, 0, 2, 96, 159, 61, 1, 20}));
	// The tick is centred in the height of the box: (22 - 12) / 2 = 5 below its top.
	EXPECT_EQ(surface().callsTo("drawPicture").front().arguments, (std::vector<std::int64_t>{3, 308, 108, 16, 65, 12, 12}));
	EXPECT_EQ(drawnTexts(), (std::vector<std::tuple<std::int64_t, std::int64_t, std::string>>{{32, 66, "Sound"}}));
	// From the sixth argument on come the constructor's last three numbers, which must arrive in
	// their order.
	std::vector<std::int64_t> text = surface().callsTo("drawText").front().arguments;
	EXPECT_EQ(std::vector<std::int64_t>(text.begin() + 5, text.end()), (std::vector<std::int64_t>{1, 2, 3}));
}

bool g_optionOn = false;

// The widgets are built once and the option changes afterwards, so they have to ask this again to
// follow it.
bool isOptionOn()
{
	return g_optionOn;
}

TEST_F(ButtonTest, RadioWidgetsLookPressedAndShowTheirSecondTooltipWhileTheOptionIsOn)
{
	GUI_RadioButton button(Rect(0, 0, 34, 20), "B", 0, "Open battle list");
	GUI_RadioIcon icon(Rect(0, 0, 20, 20), 3, 1, 2, 3, 4, 0, "Open skills");
	button.setCheckedCallback(isOptionOn, "Close battle list");
	icon.setCheckedCallback(isOptionOn, "Close skills");
	for(bool on : {false, true})
	{
		SCOPED_TRACE(on);
		g_optionOn = on;
		EXPECT_EQ(firstPicture(button)[1], 174);
		// No press is sent in this test; the pressed picture comes from the callback's answer
		// alone.
		EXPECT_EQ(firstPicture(button)[2], on ? 158 : 138);
		// Must come before the icon is rendered, because firstPicture() clears the recorded texts.
		// The caption sinks by one pixel, as under a real press.
		EXPECT_EQ(std::get<1>(drawnTexts().front()), on ? 7 : 6);
		EXPECT_EQ(firstPicture(icon)[1], on ? 3 : 1);
		button.onMouseMove(5, 5, true);
		EXPECT_EQ(g_engine.getToolTip()->getText(), on ? "Close battle list" : "Open battle list");
		icon.onMouseMove(5, 5, true);
		EXPECT_EQ(g_engine.getToolTip()->getText(), on ? "Close skills" : "Open skills");
	}
}

TEST_F(ButtonTest, PictureWidgetsDrawTheirRegionAndKeepAPressAcrossANewPicture)
{
	GUI_Icon icon(Rect(40, 50, 20, 16), 9, 1, 2, 3, 4, 0, "");
	GUI_StaticImage image(Rect(5, 6, 7, 8), 11, 12, 13, 0, "Picture");
	EXPECT_EQ(firstPicture(icon), (std::vector<std::int64_t>{9, 1, 2, 40, 50, 20, 16}));
	icon.onLButtonDown(41, 51);
	// The picture changes while the icon is held down, so the next render must use the new pressed
	// corner (7, 8) and not the normal one (5, 6).
	icon.setPicture(10, 5, 6, 7, 8);
	EXPECT_EQ(firstPicture(icon), (std::vector<std::int64_t>{10, 7, 8, 40, 50, 20, 16}));
	EXPECT_EQ(firstPicture(image), (std::vector<std::int64_t>{11, 12, 13, 5, 6, 7, 8}));

	// Not interactive, yet it shows its tooltip: every holder passes pointer moves to all.
	auto* window = new GUI_Window(Rect(0, 0, 100, 100), "Images", 5, DialogOwner::Program);
	g_engine.showDialog(window, true);
	window->addChild(new GUI_StaticImage(Rect(10, 20, 30, 30), 3, 0, 0, 0, "Picture"));
	// The image starts at (10, 20) in the window, so this point is 5 pixels inside it both ways.
	g_engine.onMouseMove(window->getRect().x + 15, window->getRect().y + 25);
	// Without a tooltip the test ends here instead of reading its text through a null pointer.
	ASSERT_NE(g_engine.getToolTip(), nullptr);
	EXPECT_EQ(g_engine.getToolTip()->getText(), "Picture");
}
}
