/*
 * Maps renderer ids to functions that construct the matching Surface, so a caller picks a back end
 * by index. The table is built on first access and then shared by reference, so a replaced row
 * stays in force for later callers. The library check does not consult it.
 */
#include "engine/SurfaceFactories.h"

#include "engine/Engine.h"
#include "render/SurfaceOpengl.h"
#include "render/SurfaceOpenglCore.h"
#include "render/SurfaceSoftware.h"
#include "render_native/SurfaceDirect3D11.h"
#include "render_native/SurfaceDirect3D9.h"
#include "render_native/SurfaceVulkan.h"

namespace
{
template<typename BackEnd>
std::unique_ptr<Surface> makeSurface()
{
	return std::make_unique<BackEnd>();
}

SurfaceFactoryTable buildTable()
{
	// Value-initialised, so ids without a row below stay null and must not be called.
	SurfaceFactoryTable table = {};
	table[RENDERER_SOFTWARE] = makeSurface<SurfaceSoftware>;
	table[RENDERER_OPENGL_LEGACY] = makeSurface<SurfaceOpengl>;
	table[RENDERER_DIRECT3D9] = makeSurface<SurfaceDirect3D9>;
	table[RENDERER_DIRECT3D11] = makeSurface<SurfaceDirect3D11>;
	table[RENDERER_VULKAN] = makeSurface<SurfaceVulkan>;
	table[RENDERER_OPENGL_CORE] = makeSurface<SurfaceOpenglCore>;
	return table;
}
}

SurfaceFactoryTable& getSurfaceFactories()
{
	static SurfaceFactoryTable table = buildTable();
	return table;
}

bool hasBackEndLibraries(std::uint8_t rendererId)
{
	if(rendererId == RENDERER_DIRECT3D9)
		return SurfaceDirect3D9::librariesPresent();
	if(rendererId == RENDERER_DIRECT3D11)
		return SurfaceDirect3D11::librariesPresent();
	return true;
}
