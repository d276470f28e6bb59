#version 450

// Pixels of the current target to Vulkan's clip space, whose y grows downwards like the pixels.
layout(push_constant) uniform UniformBufferObject
{
	vec2 vkSize;
	vec2 pxSize;
} ubo;

layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inTexcoord;
layout(location = 2) in vec4 inColor;

layout(location = 0) out vec4 fragColor;

void main()
{
	gl_Position = vec4(inPosition * ubo.vkSize - vec2(1.0, 1.0), 0.0, 1.0);
	fragColor = inColor;
}
