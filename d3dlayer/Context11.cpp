/*
 * Plays a Direct3D 11 device context on the processor. Setter calls store what is bound, and a
 * draw reads that state at once: it turns positions into vertex numbers, fetches and transforms
 * the vertices, rasterizes the triangles and blends each covered pixel into the target texture's
 * memory. Nothing is queued, so results are in memory when the call returns. Maps, copies and
 * updates work on the same memory directly. Draws and copies can also be recorded in the log of
 * the shared layerControl(), and a draw that lacks a needed binding does nothing.
 */
#include "d3dlayer/Objects11.h"
#include "d3dlayer/ShaderBlob.h"

#include <cstring>

// [SECTION] State
// [SECTION] Resources
// [SECTION] Drawing

namespace
{
// What a vertex carries from the vertex shader to the pixel shader: texture coordinates, then
// the colour.
const std::int32_t ATTRIBUTE_U = 0;
const std::int32_t ATTRIBUTE_V = 1;
// The colour takes four places, 2 to 5, so a vertex carries six attributes.
const std::int32_t ATTRIBUTE_COLOR = 2;

// Of the numbered slots only slot 0 is kept. State stays from draw to draw until a setter replaces
// it.
class Context11 : public LayerObject<ID3D11DeviceContext1>
{
public:
	~Context11() override
	{
		// Gives back the references that assignCounted took for the bindings.
		releaseAndClear(m_layout);
		releaseAndClear(m_vertexBuffer);
		releaseAndClear(m_indexBuffer);
		releaseAndClear(m_vertexShader);
		releaseAndClear(m_pixelShader);
		releaseAndClear(m_vertexConstants);
		releaseAndClear(m_pixelConstants);
		releaseAndClear(m_texture);
		releaseAndClear(m_sampler);
		releaseAndClear(m_rasterizer);
		releaseAndClear(m_blend);
		releaseAndClear(m_target);
	}

	HRESULT QueryInterface(REFIID iid, void** object) override
	{
		return answerQuery(iid, object, {{IID_IUnknown, this}, {IID_ID3D11DeviceContext, this},
			{IID_ID3D11DeviceContext1, this}});
	}

	// [SECTION] State

	void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) override
	{
		// A call that starts at another slot, or brings no array, leaves the binding as it was.
		// With a count of 3, only the first buffer is taken.
		if(startSlot == 0 && count > 0 && buffers)
			assignCounted(m_vertexConstants, static_cast<Buffer*>(buffers[0]));
	}
	void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) override
	{
		if(startSlot == 0 && count > 0 && buffers)
			assignCounted(m_pixelConstants, static_cast<Buffer*>(buffers[0]));
	}
	void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) override
	{
		if(startSlot == 0 && count > 0 && views)
			assignCounted(m_texture, static_cast<ShaderResourceView*>(views[0]));
	}
	void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) override
	{
		if(startSlot == 0 && count > 0 && samplers)
			assignCounted(m_sampler, static_cast<SamplerState*>(samplers[0]));
	}
	void PSSetShader(ID3D11PixelShader* shader, void* const*, UINT) override
	{
		assignCounted(m_pixelShader, static_cast<PixelShader*>(shader));
	}
	void VSSetShader(ID3D11VertexShader* shader, void* const*, UINT) override
	{
		assignCounted(m_vertexShader, static_cast<VertexShader*>(shader));
	}
	void IASetInputLayout(ID3D11InputLayout* layout) override
	{
		assignCounted(m_layout, static_cast<InputLayout*>(layout));
	}
	void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
		const UINT* offsets) override
	{
		// Buffer, stride and offset change together or not at all, so a new buffer is never read
		// with an old stride.
		if(startSlot != 0 || count == 0 || !buffers || !strides || !offsets)
			return;
		assignCounted(m_vertexBuffer, static_cast<Buffer*>(buffers[0]));
		m_stride = strides[0];
		m_vertexOffset = offsets[0];
	}
	void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override
	{
		assignCounted(m_indexBuffer, static_cast<Buffer*>(buffer));
		// Any format is stored; DrawIndexed is what turns away all but 16-bit indices.
		m_indexFormat = format;
		m_indexOffset = offset;
	}
	void IASetPrimitiveTopology(UINT topology) override { m_topology = topology; }
	void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView*) override
	{
		// Unlike the slot setters above, an empty call unbinds here: without a target ready()
		// fails and draws have no effect.
		assignCounted(m_target, count > 0 && views ? static_cast<RenderTargetView*>(views[0]) : nullptr);
	}
	void OMSetBlendState(ID3D11BlendState* state, const float*, UINT) override
	{
		// The blend factor and the sample mask are ignored.
		assignCounted(m_blend, static_cast<BlendState*>(state));
	}
	void RSSetState(ID3D11RasterizerState* state) override
	{
		assignCounted(m_rasterizer, static_cast<RasterizerState*>(state));
	}
	void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override
	{
		// An empty call forgets the viewport, and nothing is drawn until one is set again.
		m_hasViewport = count > 0 && viewports;
		if(m_hasViewport)
			m_viewport = viewports[0];
	}
	void RSSetScissorRects(UINT count, const D3D11_RECT* rects) override
	{
		// Forgetting the rectangle does not turn the scissor test off: if the rasterizer state
		// asks for the test, clipRect() then lets no pixel through.
		m_hasScissor = count > 0 && rects;
		if(m_hasScissor)
			m_scissor = rects[0];
	}

	// [SECTION] Resources

	HRESULT Map(ID3D11Resource* resource, UINT, UINT mapType, UINT, D3D11_MAPPED_SUBRESOURCE* mapped) override
	{
		if(!mapped)
			return E_INVALIDARG;
		if(Texture2D* texture = asTexture(resource))
		{
			// A texture can be mapped for plain reading or plain writing, each only if its CPU
			// access flags allow it. Other map types are refused.
			const UINT access = texture->desc().CPUAccessFlags;
			bool allowed = (mapType == D3D11_MAP_READ && (access & D3D11_CPU_ACCESS_READ)) ||
				(mapType == D3D11_MAP_WRITE && (access & D3D11_CPU_ACCESS_WRITE));
			if(!allowed)
				return E_INVALIDARG;
			*mapped = {texture->bytes(), texture->rowPitch(), texture->rowPitch() * texture->desc().Height};
			// The caller got the texture's own memory, not a copy, and has to step by the row
			// pitch, which can be larger than four bytes times the width.
			return S_OK;
		}
		Buffer* buffer = asBuffer(resource);
		// Buffers are mapped only with discard, and only dynamic ones. Discard keeps the same
		// memory and does not clear it, so bytes the caller leaves unwritten keep their old
		// values.
		if(!buffer || mapType != D3D11_MAP_WRITE_DISCARD || buffer->desc().Usage != D3D11_USAGE_DYNAMIC)
			return E_INVALIDARG;
		*mapped = {buffer->bytes().data(), buffer->desc().ByteWidth, buffer->desc().ByteWidth};
		return S_OK;
	}
	// Map hands out the storage itself, so there is nothing to write back.
	void Unmap(ID3D11Resource*, UINT) override {}

	void CopySubresourceRegion(ID3D11Resource* destination, UINT, UINT x, UINT y, UINT, ID3D11Resource* source, UINT,
		const D3D11_BOX* box) override
	{
		// Copies between two textures; if either resource is something else, the call does
		// nothing.
		Texture2D* to = asTexture(destination);
		Texture2D* from = asTexture(source);
		if(!to || !from)
			return;
		UINT left = box ? box->left : 0;
		UINT top = box ? box->top : 0;
		// The box is cut to the source here, and what is left of it to the destination below.
		UINT right = std::min(box ? box->right : from->desc().Width, from->desc().Width);
		UINT bottom = std::min(box ? box->bottom : from->desc().Height, from->desc().Height);
		// Must come before the subtractions: these are unsigned, and a left edge past the right
		// one would wrap to a huge width.
		if(left >= right || top >= bottom || x >= to->desc().Width || y >= to->desc().Height)
			return;
		// With a box from 20 to 60 and x = 90 in a destination 100 wide, min(40, 10) leaves 10
		// texels.
		UINT width = std::min(right - left, to->desc().Width - x);
		UINT height = std::min(bottom - top, to->desc().Height - y);
		for(UINT row = 0; row < height; ++row)
			std::memmove(to->bytes() + std::size_t(y + row) * to->rowPitch() + std::size_t(x) * 4,
				from->bytes() + std::size_t(top + row) * from->rowPitch() + std::size_t(left) * 4, std::size_t(width) * 4);
		// Logs the size after clipping. Copies that were dropped above leave no entry.
		log({LayerLogEntry::COPY, 0, 0, 0, to, x, y, width, height});
	}

	void UpdateSubresource(ID3D11Resource* destination, UINT, const D3D11_BOX* box, const void* data, UINT rowPitch,
		UINT) override
	{
		if(!data)
			return;
		if(Buffer* buffer = asBuffer(destination))
		{
			// For a buffer the box counts bytes, and its first byte is data[0]. Without a box the
			// whole buffer is overwritten, so data must then hold ByteWidth bytes.
			UINT left = box ? std::min(box->left, buffer->desc().ByteWidth) : 0;
			UINT right = box ? std::min(box->right, buffer->desc().ByteWidth) : buffer->desc().ByteWidth;
			if(left < right)
				std::memcpy(buffer->bytes().data() + left, data, right - left);
			return;
		}
		Texture2D* texture = asTexture(destination);
		if(!texture)
			return;
		// For a texture the box counts texels, and data starts at the box's top left corner, with
		// its rows rowPitch bytes apart.
		UINT left = box ? box->left : 0;
		UINT top = box ? box->top : 0;
		UINT right = std::min(box ? box->right : texture->desc().Width, texture->desc().Width);
		UINT bottom = std::min(box ? box->bottom : texture->desc().Height, texture->desc().Height);
		// The test of left against right keeps an empty box from wrapping the unsigned width in
		// the copy.
		for(UINT row = top; row < bottom && left < right; ++row)
			std::memcpy(texture->bytes() + std::size_t(row) * texture->rowPitch() + std::size_t(left) * 4,
				static_cast<const std::uint8_t*>(data) + std::size_t(row - top) * rowPitch, std::size_t(right - left) * 4);
	}

	// [SECTION] Drawing

	void DrawIndexed(UINT indexCount, UINT startIndex, std::int32_t baseVertex) override
	{
		// Logged before any check, so the log also holds draws that then put nothing on the
		// target.
		log({LayerLogEntry::DRAW_INDEXED, indexCount, startIndex, baseVertex, m_texture, 0, 0, 0, 0});
		if(!m_indexBuffer || m_indexFormat != DXGI_FORMAT_R16_UINT)
			return;
		const std::vector<std::uint8_t>& indices = m_indexBuffer->bytes();
		// Finds the index at a position, two bytes each: with offset 0 and startIndex 6, position
		// 2 is read at byte 16. An index beyond the buffer fails, which drops its triangle.
		auto vertexNumber = [&](UINT position, std::int64_t& number) {
			std::size_t byte = std::size_t(m_indexOffset) + std::size_t(startIndex + position) * 2;
			if(byte + 2 > indices.size())
				return false;
			// The low byte comes first: 0x34, 0x12 give 0x1234. The sum is signed and 64 bits
			// wide, so index 2 with baseVertex -5 becomes -3, which runVertexShader turns away,
			// rather than a huge number.
			number = std::int64_t(indices[byte] | indices[byte + 1] << 8) + baseVertex;
			return true;
		};
		drawTriangles(indexCount, vertexNumber);
	}

	void Draw(UINT vertexCount, UINT startVertex) override
	{
		log({LayerLogEntry::DRAW, vertexCount, startVertex, 0, m_texture, 0, 0, 0, 0});
		drawTriangles(vertexCount, [&](UINT position, std::int64_t& number) {
			// Without indices the vertices simply follow one another from startVertex.
			number = std::int64_t(startVertex) + position;
			return true;
		});
	}

private:
	void log(const LayerLogEntry& entry)
	{
		LayerControl& control = layerControl();
		if(control.logging)
			control.log.push_back(entry);
	}

	// Assembles the triangles of count vertex positions in the current topology; vertexNumber
	// turns a position into a vertex number.
	template<typename VertexNumber>
	void drawTriangles(UINT count, VertexNumber vertexNumber)
	{
		if(!ready())
			return;
		const bool strip = m_topology == D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP;
		if(!strip && m_topology != D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST)
			return;
		// Five positions make three triangles as a strip but one as a list, where the two left
		// over are dropped. The test for 3 keeps count - 2 from wrapping.
		const UINT triangles = strip ? (count >= 3 ? count - 2 : 0) : count / 3;
		// Bindings cannot change during the draw, so the pixel state and the clip rectangle are
		// gathered once for all its triangles.
		const PixelStage stage = pixelStage();
		const RasterClip clip = clipRect();
		for(UINT triangle = 0; triangle < triangles; ++triangle)
		{
			RasterVertex vertices[3];
			bool fetched = true;
			for(UINT corner = 0; corner < 3 && fetched; ++corner)
			{
				std::int64_t number = 0;
				// Triangle 2 takes positions 2, 3, 4 of a strip, or 6, 7, 8 of a list. The loop
				// ends at the first corner that fails.
				fetched = vertexNumber(strip ? triangle + corner : triangle * 3 + corner, number) &&
					runVertexShader(number, vertices[corner]);
			}
			// One bad corner drops this triangle only; the following ones are still drawn.
			if(fetched)
				rasterizeTriangle(vertices, clip, PixelCentre::HALF,
					[&](std::int32_t x, std::int32_t y, const float* attributes) { shadePixel(stage, x, y, attributes); });
		}
	}

	bool ready() const
	{
		// The 64 bytes are the 16 floats of the matrix that runVertexShader reads. Texture,
		// sampler, blend state, rasterizer state and pixel constants may be missing, as
		// pixelStage() and clipRect() have defaults for them.
		return m_target && m_layout && m_vertexBuffer && m_vertexShader && m_pixelShader && m_hasViewport &&
			m_vertexConstants && m_vertexConstants->bytes().size() >= 64;
	}

	RasterClip clipRect() const
	{
		const Texture2D* target = m_target->texture();
		// Edges are rounded down: a viewport at 10.5 that is 100 wide spans 10 to 110. The cut to
		// the target's size afterwards keeps pixel writes inside its memory.
		RasterClip clip = {std::int32_t(std::floor(m_viewport.TopLeftX)), std::int32_t(std::floor(m_viewport.TopLeftY)),
			std::int32_t(std::floor(m_viewport.TopLeftX + m_viewport.Width)),
			std::int32_t(std::floor(m_viewport.TopLeftY + m_viewport.Height))};
		clip.left = std::max(clip.left, 0);
		clip.top = std::max(clip.top, 0);
		clip.right = std::min(clip.right, std::int32_t(target->desc().Width));
		clip.bottom = std::min(clip.bottom, std::int32_t(target->desc().Height));
		if(m_rasterizer && m_rasterizer->desc().ScissorEnable)
		{
			// The test is on but no rectangle was given: an empty clip, so nothing is drawn.
			if(!m_hasScissor)
				return {0, 0, 0, 0};
			clip.left = std::max(clip.left, m_scissor.left);
			clip.top = std::max(clip.top, m_scissor.top);
			clip.right = std::min(clip.right, m_scissor.right);
			clip.bottom = std::min(clip.bottom, m_scissor.bottom);
		}
		return clip;
	}

	// Reads the vertex's inputs through the input layout and transforms it into pixels of the
	// viewport.
	bool runVertexShader(std::int64_t number, RasterVertex& vertex)
	{
		const std::vector<std::uint8_t>& bytes = m_vertexBuffer->bytes();
		if(number < 0)
			return false;
		// With a stride of 20 and no offset, vertex 3 starts at byte 60.
		const std::size_t base = std::size_t(m_vertexOffset) + std::size_t(number) * m_stride;
		// Inputs the layout does not name stay zero.
		float position[2] = {0, 0};
		float texture[2] = {0, 0};
		float color[4] = {0, 0, 0, 0};
		for(const InputElement& element : m_layout->desc())
		{
			const std::size_t at = base + element.offset;
			if(element.semantic == SHADER_SEMANTIC_COLOR)
			{
				// Each element is checked against the buffer's size before it is read, since
				// vertex numbers come straight from the caller's draw and indices.
				if(at + 4 > bytes.size())
					return false;
				// In BGRA order red is byte 2 and blue byte 0; green and alpha keep their places.
				const bool bgra = element.format == DXGI_FORMAT_B8G8R8A8_UNORM;
				color[0] = float(bytes[at + (bgra ? 2 : 0)]) / 255.0f;
				color[1] = float(bytes[at + 1]) / 255.0f;
				color[2] = float(bytes[at + (bgra ? 0 : 2)]) / 255.0f;
				color[3] = float(bytes[at + 3]) / 255.0f;
				continue;
			}
			if(at + 8 > bytes.size())
				return false;
			// What is neither colour nor position is taken as texture coordinates. Both are two
			// floats, the format CreateInputLayout insists on.
			float* into = element.semantic == SHADER_SEMANTIC_POSITION ? position : texture;
			std::memcpy(into, &bytes[at], 8);
		}
		float matrix[16];
		std::memcpy(matrix, m_vertexConstants->bytes().data(), sizeof(matrix));
		float clip[4];
		// Multiplies the row vector (x, y, 0, 1) by the matrix: elements 8 to 11 would scale z and
		// drop out, and 12 to 15 are added as the translation.
		for(std::int32_t component = 0; component < 4; ++component)
			clip[component] = position[0] * matrix[component] + position[1] * matrix[4 + component] + matrix[12 + component];
		// The divisions below need a w other than zero.
		if(clip[3] == 0.0f)
			return false;
		// Clip space runs from -1 to 1: in a viewport 800 wide at 0, x = 0 lands on pixel 400. For
		// y the sign is turned, as clip space points up and pixel rows run down.
		vertex.x = (clip[0] / clip[3] + 1.0f) * 0.5f * m_viewport.Width + m_viewport.TopLeftX;
		vertex.y = (1.0f - clip[1] / clip[3]) * 0.5f * m_viewport.Height + m_viewport.TopLeftY;
		vertex.attributes[ATTRIBUTE_U] = texture[0];
		vertex.attributes[ATTRIBUTE_V] = texture[1];
		for(std::int32_t channel = 0; channel < 4; ++channel)
			vertex.attributes[ATTRIBUTE_COLOR + channel] = color[channel];
		return true;
	}

	// What every pixel of a draw shares.
	struct PixelStage
	{
		std::uint32_t program;
		TexelImage texture;
		bool linear;
		// The first two floats of the pixel constants, used by the sharpening program alone.
		float step[2];
		TexelImage target;
		BlendSetup blend;
	};

	PixelStage pixelStage()
	{
		// The defaults for missing bindings: no texture, point sampling, a zero step, and no
		// blending with all channels written.
		PixelStage stage = {m_pixelShader->program(), {nullptr, 0, 0, 0, true}, false, {0, 0},
			m_target->texture()->image(), {false, 0, 0, 0, 0, 0, 0, D3D11_COLOR_WRITE_ENABLE_ALL}};
		if(m_texture)
			stage.texture = m_texture->texture()->image();
		stage.linear = m_sampler && m_sampler->desc().Filter == D3D11_FILTER_MIN_MAG_MIP_LINEAR;
		// A buffer under 8 bytes cannot fill both floats, so the step stays zero.
		if(m_pixelConstants && m_pixelConstants->bytes().size() >= 8)
			std::memcpy(stage.step, m_pixelConstants->bytes().data(), sizeof(stage.step));
		if(m_blend)
		{
			// There is one target, so only the first blend description counts.
			const D3D11_RENDER_TARGET_BLEND_DESC& blend = m_blend->desc().RenderTarget[0];
			stage.blend = {blend.BlendEnable != 0, blend.SrcBlend, blend.DestBlend, blend.BlendOp, blend.SrcBlendAlpha,
				blend.DestBlendAlpha, blend.BlendOpAlpha, blend.RenderTargetWriteMask};
		}
		return stage;
	}

	static Color4 sample(const PixelStage& stage, float u, float v)
	{
		// Sampling with no texture bound gives transparent black.
		if(!stage.texture.bytes)
			return {0, 0, 0, 0};
		return stage.linear ? sampleLinear(stage.texture, u, v) : samplePoint(stage.texture, u, v);
	}

	static void shadePixel(const PixelStage& stage, std::int32_t x, std::int32_t y, const float* attributes)
	{
		const float* color = attributes + ATTRIBUTE_COLOR;
		// The vertex colour is the result unless the program is one of the two below. The textured
		// one multiplies it with the texel, so 0.5 by 0.5 gives 0.25; the sharpening one ignores
		// it.
		Color4 result = {color[0], color[1], color[2], color[3]};
		if(stage.program == SHADER_PROGRAM_TEXTURED)
		{
			Color4 texel = sample(stage, attributes[ATTRIBUTE_U], attributes[ATTRIBUTE_V]);
			result = {texel.r * color[0], texel.g * color[1], texel.b * color[2], texel.a * color[3]};
		}
		else if(stage.program == SHADER_PROGRAM_SHARPEN)
			result = sharpenSample([&](float u, float v) { return sample(stage, u, v); }, attributes[ATTRIBUTE_U],
				attributes[ATTRIBUTE_V], stage.step);
		// The target is read back only when blending needs it.
		const Color4 destination = stage.blend.enabled ? readTexel(stage.target, x, y) : Color4{0, 0, 0, 0};
		writeTexel(stage.target, x, y, blendColors(stage.blend, result, destination), stage.blend.writeMask);
	}

	// The pointers from here to m_target are counted references, replaced through assignCounted
	// and given back in the destructor.
	InputLayout* m_layout = nullptr;
	Buffer* m_vertexBuffer = nullptr;
	UINT m_stride = 0;
	UINT m_vertexOffset = 0;
	Buffer* m_indexBuffer = nullptr;
	DXGI_FORMAT m_indexFormat = DXGI_FORMAT_UNKNOWN;
	UINT m_indexOffset = 0;
	// 0 is neither a list nor a strip, so nothing is drawn before a topology is set.
	UINT m_topology = 0;
	VertexShader* m_vertexShader = nullptr;
	PixelShader* m_pixelShader = nullptr;
	Buffer* m_vertexConstants = nullptr;
	Buffer* m_pixelConstants = nullptr;
	ShaderResourceView* m_texture = nullptr;
	SamplerState* m_sampler = nullptr;
	RasterizerState* m_rasterizer = nullptr;
	BlendState* m_blend = nullptr;
	RenderTargetView* m_target = nullptr;
	D3D11_VIEWPORT m_viewport = {};
	bool m_hasViewport = false;
	D3D11_RECT m_scissor = {};
	bool m_hasScissor = false;
};
}

ID3D11DeviceContext1* createContext11()
{
	// The caller owns the new context and has to release it. Its bindings are its own, shared with
	// no other context.
	return new Context11();
}
