/*
 * Drives the Direct3D 11 layer through its device and context, and checks the exact bytes, result
 * codes and object counts it gives back. The fixture builds a small pipeline around an 8 x 8
 * target; tests draw or copy into that target and read it back through a staging texture. The
 * context is the shared state, so whatever was bound last governs the next draw. What a test
 * creates for itself it must release before teardown compares the live object count.
 */
#include "d3dlayer/Direct3D11.h"
#include "d3dlayer/ShaderBlob.h"
#include "render_native/Direct3D11Shaders.h"
#include "support/Direct3DLayer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{
// Side of the square target in texels. The viewport, the projection and the read-back derive from
// it, but the coordinates written out in the tests assume 8.
const UINT SIZE = 8;

// Must agree with the offsets in useColorFormat: position at byte 0, texture coordinates at 8,
// colour at 16, 20 bytes in all.
struct Vertex
{
	float x, y, u, v;
	std::uint8_t color[4];
};

// Clears the pointer after releasing it, so a second call does nothing and the pointer can be
// filled again.
template<typename Object>
void release(Object*& object)
{
	if(object)
		object->Release();
	object = nullptr;
}

// A device of the layer drawing into an 8 x 8 render target, with the back end's shaders.
class Direct3DLayerTest : public ::testing::Test
{
protected:
	// A failed ASSERT leaves this method at once and the test body is skipped, but TearDown still
	// runs, so it may meet a partly built fixture.
	void SetUp() override
	{
		ASSERT_NE(&*m_layer, nullptr) << "the Direct3D layer is not beside the test program";
		// Taken before the device is created, so that the device and its context are covered by
		// the comparison in TearDown too.
		m_liveBefore = m_layer->liveObjects;
		auto createDevice = reinterpret_cast<PFN_D3D11_CREATE_DEVICE>(direct3DLayerFunction("D3D11CreateDevice"));
		ASSERT_NE(createDevice, nullptr);
		ASSERT_EQ(createDevice(nullptr, 1, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &m_device, nullptr, &m_context),
			S_OK);
		// Texels are stored blue first, which fixes the byte order that readTarget returns. The
		// shader resource flag lets a test create a view of the target.
		const D3D11_TEXTURE2D_DESC target = {SIZE, SIZE, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
			D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
		ASSERT_EQ(m_device->CreateTexture2D(&target, nullptr, &m_target), S_OK);
		ASSERT_EQ(m_device->CreateRenderTargetView(m_target, nullptr, &m_targetView), S_OK);
		m_context->OMSetRenderTargets(1, &m_targetView, nullptr);
		const D3D11_VIEWPORT viewport = {0, 0, float(SIZE), float(SIZE), 0, 1};
		m_context->RSSetViewports(1, &viewport);

		const std::vector<std::uint8_t>& vertexShader = direct3D11VertexShader();
		ASSERT_EQ(m_device->CreateVertexShader(vertexShader.data(), vertexShader.size(), nullptr, &m_vertexShader), S_OK);
		const std::vector<std::uint8_t>& solid = direct3D11SolidShader();
		ASSERT_EQ(m_device->CreatePixelShader(solid.data(), solid.size(), nullptr, &m_solidShader), S_OK);
		m_context->VSSetShader(m_vertexShader, nullptr, 0);
		m_context->PSSetShader(m_solidShader, nullptr, 0);
		// Needs the device and context from above; a test may call it again to change how colours
		// are read.
		useColorFormat(DXGI_FORMAT_R8G8B8A8_UNORM);

		// Pixels to clip space, as the back end projects them.
		float projection[16] = {2.0f / SIZE, 0, 0, 0, 0, -2.0f / SIZE, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
		// The 64 bytes hold the sixteen floats of the matrix. Pixel x becomes x * 2 / 8 - 1, so 0
		// gives -1 and 8 gives 1; y becomes 1 - y * 2 / 8, so row 0 lies at the top.
		const D3D11_BUFFER_DESC constants = {64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
		const D3D11_SUBRESOURCE_DATA data = {projection, 0, 0};
		ASSERT_EQ(m_device->CreateBuffer(&constants, &data, &m_constants), S_OK);
		m_context->VSSetConstantBuffers(0, 1, &m_constants);
		m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
	}

	// The context can still hold what was bound to it, so the count is compared only after the
	// context and the device have been released.
	void TearDown() override
	{
		release(m_vertexBuffer);
		release(m_layout);
		release(m_constants);
		release(m_solidShader);
		release(m_vertexShader);
		release(m_targetView);
		release(m_target);
		release(m_context);
		release(m_device);
		EXPECT_EQ(m_layer->liveObjects, m_liveBefore);
	}

	// Replaces the bound input layout, so only later draws read their colour bytes in the new
	// format. A failed ASSERT ends this helper alone, not the test that called it.
	void useColorFormat(DXGI_FORMAT format)
	{
		release(m_layout);
		const D3D11_INPUT_ELEMENT_DESC elements[] = {
			{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
			{"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0},
			{"COLOR", 0, format, 0, 16, D3D11_INPUT_PER_VERTEX_DATA, 0},
		};
		// The layout is checked against the inputs of the vertex shader, which is why its blob is
		// passed along.
		const std::vector<std::uint8_t>& vertexShader = direct3D11VertexShader();
		ASSERT_EQ(m_device->CreateInputLayout(elements, 3, vertexShader.data(), vertexShader.size(), &m_layout), S_OK);
		m_context->IASetInputLayout(m_layout);
	}

	// One rectangle of two triangles in the colour bytes given, drawn without an index buffer.
	void drawRectangle(float left, float top, float right, float bottom, std::uint8_t b0, std::uint8_t b1,
		std::uint8_t b2, std::uint8_t b3)
	{
		const Vertex corners[4] = {{left, top, 0, 0, {b0, b1, b2, b3}}, {left, bottom, 0, 0, {b0, b1, b2, b3}},
			{right, top, 0, 0, {b0, b1, b2, b3}}, {right, bottom, 0, 0, {b0, b1, b2, b3}}};
		// Corners 1 and 2, bottom left and top right, are in both triangles and form the shared
		// diagonal.
		const Vertex list[6] = {corners[0], corners[1], corners[2], corners[3], corners[2], corners[1]};
		// Each call makes a new buffer; the field owns it until the next call or TearDown.
		release(m_vertexBuffer);
		const D3D11_BUFFER_DESC desc = {sizeof(list), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER,
			D3D11_CPU_ACCESS_WRITE, 0, 0};
		const D3D11_SUBRESOURCE_DATA data = {list, 0, 0};
		ASSERT_EQ(m_device->CreateBuffer(&desc, &data, &m_vertexBuffer), S_OK);
		const UINT stride = sizeof(Vertex);
		const UINT offset = 0;
		m_context->IASetVertexBuffers(0, 1, &m_vertexBuffer, &stride, &offset);
		m_context->Draw(6, 0);
	}

	// The target's texels as blue, green, red, alpha, read through a staging copy.
	std::vector<std::uint8_t> readTarget()
	{
		// Starting from the target's own description keeps size and format equal for the copy. A
		// staging texture may have no bind flags, so they are cleared.
		D3D11_TEXTURE2D_DESC desc = {};
		m_target->GetDesc(&desc);
		desc.Usage = D3D11_USAGE_STAGING;
		desc.BindFlags = 0;
		desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
		ID3D11Texture2D* staging = nullptr;
		std::vector<std::uint8_t> texels;
		// Failure gives an empty vector, so callers must check the size before they index it.
		if(FAILED(m_device->CreateTexture2D(&desc, nullptr, &staging)))
			return texels;
		m_context->CopySubresourceRegion(staging, 0, 0, 0, 0, m_target, 0, nullptr);
		D3D11_MAPPED_SUBRESOURCE mapped = {};
		if(SUCCEEDED(m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped)))
		{
			// Rows are copied one at a time because RowPitch can be larger than the 32 bytes of a
			// row; the result is tightly packed.
			for(UINT row = 0; row < SIZE; ++row)
			{
				const std::uint8_t* from = static_cast<const std::uint8_t*>(mapped.pData) + row * mapped.RowPitch;
				texels.insert(texels.end(), from, from + SIZE * 4);
			}
			m_context->Unmap(staging, 0);
		}
		staging->Release();
		return texels;
	}

	// Points at the blue byte of a texel: (1, 2) is at (2 * 8 + 1) * 4 = 68. The pointer is good
	// only while the vector lives unchanged.
	static const std::uint8_t* texel(const std::vector<std::uint8_t>& texels, UINT x, UINT y)
	{
		return &texels[(y * SIZE + x) * 4];
	}

	LayerFaults m_layer;
	std::int32_t m_liveBefore = 0;
	// The fixture owns one reference through each of these pointers; they start null so that
	// TearDown can follow an incomplete SetUp.
	ID3D11Device* m_device = nullptr;
	ID3D11DeviceContext* m_context = nullptr;
	ID3D11Texture2D* m_target = nullptr;
	ID3D11RenderTargetView* m_targetView = nullptr;
	ID3D11VertexShader* m_vertexShader = nullptr;
	ID3D11PixelShader* m_solidShader = nullptr;
	ID3D11InputLayout* m_layout = nullptr;
	ID3D11Buffer* m_constants = nullptr;
	ID3D11Buffer* m_vertexBuffer = nullptr;
};
}

TEST_F(Direct3DLayerTest, ReadsVertexColoursInTheLayoutsByteOrder)
{
	// The bytes 10, 20, 30, 255 are red 10 in one order and blue 10 in the other.
	drawRectangle(0, 0, 4, 8, 10, 20, 30, 255);
	// Only the right half is drawn with this layout. The left half had 10 as red, which the
	// blue-first target returns as 30, 20, 10.
	useColorFormat(DXGI_FORMAT_B8G8R8A8_UNORM);
	drawRectangle(4, 0, 8, 8, 10, 20, 30, 255);
	std::vector<std::uint8_t> texels = readTarget();
	ASSERT_EQ(texels.size(), SIZE * SIZE * 4);
	EXPECT_EQ(std::vector<std::uint8_t>(texel(texels, 0, 0), texel(texels, 0, 0) + 4),
		(std::vector<std::uint8_t>{30, 20, 10, 255}));
	EXPECT_EQ(std::vector<std::uint8_t>(texel(texels, 7, 7), texel(texels, 7, 7) + 4),
		(std::vector<std::uint8_t>{10, 20, 30, 255}));
}

TEST_F(Direct3DLayerTest, TheScissorHoldsOnlyWithTheClippedRasterizer)
{
	// The second of the two ones enables the scissor; the first enables depth clipping.
	D3D11_RASTERIZER_DESC desc = {D3D11_FILL_SOLID, D3D11_CULL_NONE, 0, 0, 0, 0, 1, 1, 0, 0};
	ID3D11RasterizerState* clipped = nullptr;
	ASSERT_EQ(m_device->CreateRasterizerState(&desc, &clipped), S_OK);
	// Right and bottom are exclusive, so columns 2 to 4 and rows 3 to 5 are drawn, nine pixels in
	// all.
	const D3D11_RECT rect = {2, 3, 5, 6};
	m_context->RSSetScissorRects(1, &rect);
	m_context->RSSetState(clipped);
	drawRectangle(0, 0, 8, 8, 255, 255, 255, 255);
	// A null state brings back the default, which has no scissor, while the rectangle stays set.
	// Row 7 lies outside it, so the next draw shows whether it is ignored.
	m_context->RSSetState(nullptr);
	drawRectangle(0, 7, 8, 8, 0, 0, 255, 255);
	clipped->Release();
	std::vector<std::uint8_t> texels = readTarget();
	ASSERT_EQ(texels.size(), SIZE * SIZE * 4);
	// Row 7 is left out because the second rectangle fills it. Nothing clears the target, so the
	// zeros expected here rely on a new texture starting at zero.
	for(UINT y = 0; y < 7; ++y)
		for(UINT x = 0; x < SIZE; ++x)
		{
			bool inside = x >= 2 && x < 5 && y >= 3 && y < 6;
			EXPECT_EQ(texel(texels, x, y)[0], inside ? 255 : 0) << x << ", " << y;
		}
	EXPECT_EQ(texel(texels, 0, 7)[0], 255);
}

TEST_F(Direct3DLayerTest, MapsWithThePaddedPitchAndCopiesBoxesClippedToTheTarget)
{
	// Set before the texture is created and mapped, so that a row of 16 bytes is reported as 36.
	m_layer->rowPitchPadding = 20;
	const D3D11_TEXTURE2D_DESC desc = {4, 4, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, 0,
		D3D11_CPU_ACCESS_WRITE, 0};
	ID3D11Texture2D* staging = nullptr;
	ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
	D3D11_MAPPED_SUBRESOURCE mapped = {};
	ASSERT_EQ(m_context->Map(staging, 0, D3D11_MAP_WRITE, 0, &mapped), S_OK);
	EXPECT_EQ(mapped.RowPitch, 4u * 4u + 20u);
	// Numbers the texels 1 to 16 and repeats the number in all four bytes, so one byte tells where
	// a texel came from.
	for(UINT row = 0; row < 4; ++row)
		for(UINT column = 0; column < 4; ++column)
			std::memset(static_cast<std::uint8_t*>(mapped.pData) + row * mapped.RowPitch + column * 4,
				int(1 + row * 4 + column), 4);
	m_context->Unmap(staging, 0);
	// Reading needs read access, and a mapped buffer needs the dynamic usage.
	EXPECT_EQ(m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
	EXPECT_EQ(m_context->Map(m_constants, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);

	// The box's 2 x 2 lower-right texels land at (1, 2); the whole texture at (6, 6) is cut to 2 x 2.
	const D3D11_BOX box = {2, 2, 0, 4, 4, 1};
	m_context->CopySubresourceRegion(m_target, 0, 1, 2, 0, staging, 0, &box);
	m_context->CopySubresourceRegion(m_target, 0, 6, 6, 0, staging, 0, nullptr);
	staging->Release();
	std::vector<std::uint8_t> texels = readTarget();
	ASSERT_EQ(texels.size(), SIZE * SIZE * 4);
	// Source column 2, row 2 holds 1 + 2 * 4 + 2 = 11, and column 3, row 3 holds 16. Texel (3, 2)
	// is just right of the copied box and stays zero.
	EXPECT_EQ(texel(texels, 1, 2)[0], 11);
	EXPECT_EQ(texel(texels, 2, 3)[0], 16);
	EXPECT_EQ(texel(texels, 3, 2)[0], 0);
	EXPECT_EQ(texel(texels, 6, 6)[0], 1);
	EXPECT_EQ(texel(texels, 7, 7)[0], 6);
}

TEST_F(Direct3DLayerTest, RefusesBrokenShadersAndLayoutsWithoutTheirInputs)
{
	std::vector<std::uint8_t> blob = direct3D11SolidShader();
	ID3D11PixelShader* shader = nullptr;
	// One changed bit must be enough for a refusal; blob is a copy, so the back end's shader stays
	// whole.
	blob[5] ^= 1;
	EXPECT_EQ(m_device->CreatePixelShader(blob.data(), blob.size(), nullptr, &shader), E_INVALIDARG);
	std::vector<std::uint8_t> unknown = makeShaderBlob(SHADER_PROGRAM_COUNT, {});
	EXPECT_EQ(m_device->CreatePixelShader(unknown.data(), unknown.size(), nullptr, &shader), E_INVALIDARG);
	const std::vector<std::uint8_t>& vertexShader = direct3D11VertexShader();
	// The same blob is accepted as a vertex shader in SetUp, so the refusal here comes from its
	// kind.
	EXPECT_EQ(m_device->CreatePixelShader(vertexShader.data(), vertexShader.size(), nullptr, &shader), E_INVALIDARG);
	EXPECT_EQ(shader, nullptr);
	// Leaves out the texture coordinates and colour that useColorFormat supplies for the same
	// shader.
	const D3D11_INPUT_ELEMENT_DESC positionOnly = {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0,
		D3D11_INPUT_PER_VERTEX_DATA, 0};
	ID3D11InputLayout* layout = nullptr;
	EXPECT_EQ(m_device->CreateInputLayout(&positionOnly, 1, vertexShader.data(), vertexShader.size(), &layout),
		E_INVALIDARG);
	EXPECT_EQ(layout, nullptr);
}

TEST_F(Direct3DLayerTest, CountsItsObjectsUntilTheLastReference)
{
	// Already includes the fixture's objects, so the view must add exactly one.
	const std::int32_t before = m_layer->liveObjects;
	ID3D11ShaderResourceView* view = nullptr;
	ASSERT_EQ(m_device->CreateShaderResourceView(m_target, nullptr, &view), S_OK);
	EXPECT_EQ(m_layer->liveObjects, before + 1);
	// The view keeps the texture: releasing ours leaves it alive until the view goes.
	m_target->AddRef();
	m_target->Release();
	ID3D11Resource* resource = nullptr;
	view->GetResource(&resource);
	// Both sides are brought to the same interface before the comparison, so it tests identity.
	// GetResource added a reference, which the next line gives back.
	EXPECT_EQ(static_cast<void*>(resource), static_cast<void*>(static_cast<ID3D11Resource*>(m_target)));
	resource->Release();
	view->Release();
	EXPECT_EQ(m_layer->liveObjects, before);
}
