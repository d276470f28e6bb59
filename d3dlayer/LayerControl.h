#pragma once

#include "d3dlayer/LayerCommon.h"

#include <atomic>
#include <cstdint>
#include <vector>

// What the Direct3D layer lets a test see and steer: the objects alive, a log of the copies and
// draws it executed, and faults to inject. Reached through the exported entry point
// "QuellmarkLayerControl"; every fault stays until the test clears it, except the one-shot results.
struct LayerLogEntry
{
	enum Kind
	{
		DRAW,            // count vertices from first
		DRAW_INDEXED,    // count indices from first, with the base vertex
		COPY             // a copy into texture (x, y) of width x height texels
	};
	Kind kind;
	std::uint32_t count;
	std::uint32_t first;
	std::int32_t baseVertex;
	// The texture drawn from (its shader view) or copied into; its address, as an identity.
	const void* texture;
	std::uint32_t x;
	std::uint32_t y;
	std::uint32_t width;
	std::uint32_t height;
};

struct LayerControl
{
	std::atomic<std::int32_t> liveObjects{0};
	std::vector<LayerLogEntry> log;
	bool logging = false;

	// DXGI: only the older factory; no adapter.
	bool withoutFactory2 = false;
	bool withoutFactory = false;
	bool withoutAdapter = false;
	// Direct3D 11: the highest feature level the device reaches (0: every level), or no device.
	std::uint32_t highestFeatureLevel = 0;
	bool refuseDevice = false;
	// A shader of this program id is refused as if its bytecode were broken (0: none).
	std::uint32_t refusedShaderProgram = 0;
	// Texture creations still to succeed before every further one fails (-1: never fail).
	std::int32_t texturesBeforeFailure = -1;
	// The next Present and the next ResizeBuffers return this instead of their own result (0: no).
	HRESULT nextPresentResult = 0;
	HRESULT nextResizeResult = 0;
	// Bytes added to the row pitch of every texture mapped for the processor.
	std::uint32_t rowPitchPadding = 0;
	// Every present since the layer was loaded.
	std::uint32_t presents = 0;

	// Direct3D 9: the extended interface fails, the plain one too; the device's capabilities
	// (0: the layer's own); a device lost until the test clears it, after which it waits for a
	// reset; resets that fail. Default-pool textures alive block a reset, as on the real system.
	bool failCreate9Ex = false;
	bool failCreate9 = false;
	std::uint32_t maxTextureWidth = 0;
	std::uint32_t maxTextureHeight = 0;
	std::uint32_t pixelShaderVersion = 0;
	bool withoutSeparateAlpha = false;
	bool deviceLost = false;
	bool refuseReset = false;
	std::uint32_t resets = 0;
	// The presentation of the last device made or reset.
	std::uint32_t presentationInterval = 0;
	std::uint32_t backBufferCount = 0;
	std::uint32_t swapEffect = 0;
	std::uint32_t lastPresentFlags = 0;

	// Back to a healthy layer with an empty log; the live-object count is left alone.
	void reset()
	{
		log.clear();
		logging = false;
		withoutFactory2 = withoutFactory = withoutAdapter = false;
		highestFeatureLevel = 0;
		refuseDevice = false;
		refusedShaderProgram = 0;
		texturesBeforeFailure = -1;
		nextPresentResult = nextResizeResult = 0;
		rowPitchPadding = 0;
		failCreate9Ex = failCreate9 = false;
		maxTextureWidth = maxTextureHeight = pixelShaderVersion = 0;
		withoutSeparateAlpha = deviceLost = refuseReset = false;
	}
};

typedef LayerControl* (*PFN_QUELLMARK_LAYER_CONTROL)();
