#include "TestPictureFile.h"

#include "engine/Engine.h"
#include "engine/Globals.h"
#include "engine/SurfaceFactories.h"
#include "foundation/CpuDispatch.h"
#include "foundation/MessageBox.h"
#include "gui/DiagnosticsConsole.h"
#include "gui/GUI_Console.h"
#include "render/SurfaceStandIn.h"
#include "render_native/NativeLibrary.h"
#include "support/PreferenceFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_log;
std::vector<std::string> g_messages;
bool g_works[RENDERER_ID_COUNT];
std::int32_t g_liveSurfaces = 0;

void captureMessage(const char* caption, const char* message)
{
	g_messages.push_back(std::string(caption) + ": " + message);
}

// Records every step the selector takes with a back end, and whether two ever lived at once.
class RecordingSurface : public SurfaceStandIn
{
public:
	explicit RecordingSurface(std::uint8_t id) : SurfaceStandIn("Recording"), m_id(std::to_string(id))
	{
		if(g_liveSurfaces != 0)
			g_log.push_back("overlap");
		++g_liveSurfaces;
		g_log.push_back("make " + m_id);
	}
	~RecordingSurface() override
	{
		--g_liveSurfaces;
		g_log.push_back("destroy " + m_id);
	}
	bool createDevice() override
	{
		g_log.push_back("device " + m_id);
		return g_works[std::stoi(m_id)];
	}
	void onResize(std::int32_t width, std::int32_t height) override
	{
		g_log.push_back("resize " + m_id + " " + std::to_string(width) + "x" + std::to_string(height));
	}
	void Init() override { g_log.push_back("init " + m_id); }
	void flushCaches() override { g_log.push_back("flush " + m_id); }

private:
	std::string m_id;
};

template<std::uint8_t Id>
std::unique_ptr<Surface> makeRecording()
{
	return std::make_unique<RecordingSurface>(Id);
}

class BackEndSelection : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedFactories = getSurfaceFactories();
		SurfaceFactoryTable& factories = getSurfaceFactories();
		factories[RENDERER_SOFTWARE] = makeRecording<RENDERER_SOFTWARE>;
		factories[RENDERER_OPENGL_LEGACY] = makeRecording<RENDERER_OPENGL_LEGACY>;
		factories[RENDERER_DIRECT3D9] = makeRecording<RENDERER_DIRECT3D9>;
		factories[RENDERER_DIRECT3D11] = makeRecording<RENDERER_DIRECT3D11>;
		factories[RENDERER_VULKAN] = makeRecording<RENDERER_VULKAN>;
		factories[RENDERER_OPENGL_CORE] = makeRecording<RENDERER_OPENGL_CORE>;
		m_savedSink = setErrorMessageSink(captureMessage);
		g_log.clear();
		g_messages.clear();
		std::fill(std::begin(g_works), std::end(g_works), false);
		g_running = true;
		m_engine = std::make_unique<Engine>();
	}

	void TearDown() override
	{
		m_engine.reset();
		EXPECT_EQ(g_liveSurfaces, 0);
		getSurfaceFactories() = m_savedFactories;
		setErrorMessageSink(m_savedSink);
		g_running = true;
	}

	// The outer main loop's turns until a surface stands or the program gives up.
	bool selectBackEnd(std::vector<const char*> arguments = {})
	{
		arguments.insert(arguments.begin(), "quellmark");
		m_engine->parseCommandLine(std::int32_t(arguments.size()), const_cast<char**>(arguments.data()));
		for(std::int32_t turn = 0; turn < 20 && g_running; ++turn)
		{
			if(m_engine->createSurface())
				return true;
		}
		return false;
	}

	// The ids whose device was asked for, in order.
	static std::vector<std::string> tried()
	{
		std::vector<std::string> ids;
		for(const std::string& entry : g_log)
		{
			if(entry.rfind("device ", 0) == 0)
				ids.push_back(entry.substr(7));
		}
		return ids;
	}

	std::unique_ptr<Engine> m_engine;
	SurfaceFactoryTable m_savedFactories;
	ErrorMessageSink m_savedSink = nullptr;
};
}

TEST_F(BackEndSelection, TriesTheUsableBackEndsFromTheEndOfTheList)
{
	struct Case
	{
		std::vector<const char*> arguments;
		std::vector<std::uint8_t> working;
		std::vector<std::string> tried;
		std::uint8_t chosen;
	};
	const Case cases[] = {
		{{}, {RENDERER_SOFTWARE}, {"2", "1", "8", "4", "5", "0"}, RENDERER_SOFTWARE},
		{{}, {RENDERER_OPENGL_LEGACY, RENDERER_SOFTWARE}, {"2", "1"}, RENDERER_OPENGL_LEGACY},
		// A forced back end that fails gives way to the preferred usable one, not to the next in line.
		{{"-force-vulkan"}, {RENDERER_DIRECT3D9, RENDERER_SOFTWARE}, {"5", "2"}, RENDERER_DIRECT3D9},
		{{"-force-software"}, {RENDERER_SOFTWARE}, {"0"}, RENDERER_SOFTWARE},
		{{"-FORCE-D3D9", "-force-software"}, {RENDERER_SOFTWARE, RENDERER_DIRECT3D9}, {"0"}, RENDERER_SOFTWARE},
		{{"-force-software", "-Force-OpenGL-Core"}, {RENDERER_OPENGL_CORE}, {"8"}, RENDERER_OPENGL_CORE},
		{{"-force-opengl"}, {RENDERER_OPENGL_LEGACY}, {"1"}, RENDERER_OPENGL_LEGACY},
		{{"-force-opengl-legacy", "-unknown"}, {RENDERER_OPENGL_LEGACY}, {"1"}, RENDERER_OPENGL_LEGACY},
		// Switches that name no back end of their own fall back silently.
		{{"-force-opengles"}, {RENDERER_DIRECT3D9}, {"2"}, RENDERER_DIRECT3D9},
		{{"-force-opengles2"}, {RENDERER_DIRECT3D9}, {"2"}, RENDERER_DIRECT3D9},
		{{"-force-d3d7"}, {RENDERER_DIRECT3D11}, {"2", "1", "8", "4"}, RENDERER_DIRECT3D11},
	};
	for(const Case& c : cases)
	{
		TearDown();
		SetUp();
		for(std::uint8_t id : c.working)
			g_works[id] = true;
		std::string label = c.arguments.empty() ? "(none)" : c.arguments.front();
		EXPECT_TRUE(selectBackEnd(c.arguments)) << label;
		EXPECT_EQ(tried(), c.tried) << label;
		EXPECT_EQ(m_engine->getRendererId(), c.chosen) << label;
		EXPECT_TRUE(g_messages.empty()) << label;
		EXPECT_TRUE(g_running) << label;
	}
}

TEST_F(BackEndSelection, BringsUpEachSurfaceInOrderAndNeverTwoAtOnce)
{
	g_works[RENDERER_SOFTWARE] = true;
	ASSERT_TRUE(selectBackEnd());
	// A surface that is made again, as after a change of display mode, replaces the old one.
	ASSERT_TRUE(m_engine->createSurface());
	m_engine.reset();

	const std::vector<std::string> expected = {
		"make 2", "device 2",
		"destroy 2", "make 1", "device 1",
		"destroy 1", "make 8", "device 8",
		"destroy 8", "make 4", "device 4",
		"destroy 4", "make 5", "device 5",
		"destroy 5", "make 0", "device 0", "resize 0 640x480", "init 0", "flush 0",
		"destroy 0", "make 0", "device 0", "resize 0 640x480", "init 0", "flush 0",
		"destroy 0",
	};
	EXPECT_EQ(g_log, expected);
}

TEST_F(BackEndSelection, WhenEveryBackEndFailsOneFatalMessageEndsTheProgram)
{
	EXPECT_FALSE(selectBackEnd({"-force-opengles"}));
	EXPECT_EQ(tried(), (std::vector<std::string>{"2", "1", "8", "4", "5", "0"}));
	ASSERT_EQ(g_messages.size(), 1u);
	EXPECT_EQ(g_messages[0], "Quellmark Client - Fatal Error: The engine couldn't find any sufficient graphic engine.");
	EXPECT_FALSE(g_running);
	EXPECT_TRUE(m_engine->getUsableRendererIds().empty());
}

TEST_F(BackEndSelection, ABackEndChosenAgainAfterFailingIsTriedOnceMore)
{
	g_works[RENDERER_OPENGL_LEGACY] = true;
	ASSERT_TRUE(selectBackEnd());
	ASSERT_EQ(m_engine->getUsableRendererIds(), (std::vector<std::uint8_t>{0, 5, 4, 8, 1}));

	// The graphics options choose Direct3D 9 again: it fails again, and the list stays as it was.
	g_log.clear();
	m_engine->setRendererId(RENDERER_DIRECT3D9);
	EXPECT_FALSE(m_engine->createSurface());
	EXPECT_TRUE(m_engine->createSurface());
	EXPECT_EQ(tried(), (std::vector<std::string>{"2", "1"}));
	EXPECT_EQ(m_engine->getUsableRendererIds(), (std::vector<std::uint8_t>{0, 5, 4, 8, 1}));
}

TEST_F(BackEndSelection, AnIdBeyondTheTableFallsBackWithoutMakingAnything)
{
	g_works[RENDERER_DIRECT3D9] = true;
	m_engine->setRendererId(200);
	EXPECT_FALSE(m_engine->createSurface());
	EXPECT_TRUE(g_log.empty());
	EXPECT_EQ(m_engine->getRendererId(), RENDERER_DIRECT3D9);
	EXPECT_TRUE(m_engine->createSurface());
}

TEST(BackEndStandIns, DeclineQuietlyAndTheSoftwareOneStarts)
{
	// The real table: the OpenGL and Vulkan back ends, which the dummy video driver cannot give a
	// window of their kind, say so in non-fatal boxes; the Direct3D ones, whose libraries are
	// missing, are left out with a diagnostics line each and no box, unless a player asks for one;
	// and the software back end binds to the window.
	TestPictureFile pictures;
	SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
	// The software back end copies through the dispatched primitives, which start-up chooses.
	initCpuDispatch();
	PreferenceFolder preferences;
	g_messages.clear();
	ErrorMessageSink saved = setErrorMessageSink(captureMessage);
	// The test build has the Direct3D layer beside its programs; here it is missing, as beside the
	// client a player runs.
	const NativeLibraryLoader savedLoader = nativeLibraryLoader();
	nativeLibraryLoader().loadObject = [](const char*) -> void* { return nullptr; };
	g_running = true;
	DiagnosticsConsole::clear();
	g_engine.leaveOutAbsentBackEnds();
	g_engine.createWindow();
	ASSERT_NE(g_engine.getWindow(), nullptr);
	while(!g_engine.createSurface())
		ASSERT_TRUE(g_running);
	EXPECT_EQ(g_engine.getRendererId(), RENDERER_SOFTWARE);
	EXPECT_STREQ(g_engine.getSurface()->getEngineName(), "Software");
	EXPECT_EQ(g_messages,
		(std::vector<std::string>{"Quellmark Client - Error: OpenGL Legacy: Failed to create OpenGL window.",
			"Quellmark Client - Error: OpenGL Core: Failed to create OpenGL window.",
			"Quellmark Client - Error: Vulkan: Failed to create Vulkan window."}));
	std::vector<std::string> lines;
	for(const ConsoleMessage& line : DiagnosticsConsole::getLines())
	{
		EXPECT_EQ(line.m_speaker, "Information");
		lines.push_back(line.m_text);
	}
	EXPECT_EQ(lines,
		(std::vector<std::string>{
			"[Engine::leaveOutAbsentBackEnds] Direct3D11 is not installed here; it is left out of the automatic choice.",
			"[Engine::leaveOutAbsentBackEnds] Direct3D9 is not installed here; it is left out of the automatic choice."}));
	// Asked for by a switch or in the options, a Direct3D back end is still tried and says why it
	// cannot start; the software one then comes back.
	for(const char* force : {"-force-d3d9", "-force-d3d11"})
	{
		g_messages.clear();
		char* arguments[] = {const_cast<char*>("quellmark"), const_cast<char*>(force)};
		g_engine.parseCommandLine(2, arguments);
		EXPECT_FALSE(g_engine.createSurface()) << force;
		ASSERT_EQ(g_messages.size(), 1u) << force;
		EXPECT_NE(g_messages[0].find("Failed to create Direct3D"), std::string::npos) << g_messages[0];
		EXPECT_TRUE(g_engine.createSurface()) << force;
		EXPECT_EQ(g_engine.getRendererId(), RENDERER_SOFTWARE) << force;
	}
	g_engine.renderFrame();
	g_engine.shutdown();
	nativeLibraryLoader() = savedLoader;
	setErrorMessageSink(saved);
	SDL_Quit();
}
