#pragma once

#include <cstdint>

// A vertex colour: the bytes red, green, blue, alpha in memory order.
struct VertexColor
{
	std::uint8_t r;
	std::uint8_t g;
	std::uint8_t b;
	std::uint8_t a;
};

// One corner of a quad in the batch that every GPU back end draws. The layout is fixed so that a
// back end points its vertex input straight at the batch (positions at byte 0, texture coordinates
// at 8, colour at 16, texture slot at 20) instead of converting vertices on every flush.
struct BatchVertex
{
	float x;
	float y;
	float u;
	float v;
	VertexColor color;
	// Which of the draw's textures this vertex samples; back ends that bind one texture per draw
	// ignore it.
	float textureSlot;
};

static_assert(sizeof(BatchVertex) == 24, "back ends read the vertices with a stride of 24 bytes");
