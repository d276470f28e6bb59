#version 450

// Adds a little of the difference between a texel and the mean of its four diagonal neighbours
// (one destination pixel away), weighted by luma and held within +-0.05, so the scaled game view
// keeps its edges.
layout(set = 0, binding = 0) uniform sampler2D texSampler;

layout(location = 0) in vec2 textureSize;
layout(location = 1) in vec2 fragTexCoord;
layout(location = 0) out vec4 outColor;

void main()
{
	vec3 origset = texture(texSampler, fragTexCoord).rgb;
	vec3 sharp_strength_luma = vec3(0.1063, 0.3576, 0.0361);
	vec2 textureSize2 = vec2(textureSize.x, -textureSize.y);
	vec3 blur_sample = (texture(texSampler, fragTexCoord + textureSize2).rgb +
		texture(texSampler, fragTexCoord - textureSize).rgb + texture(texSampler, fragTexCoord + textureSize).rgb +
		texture(texSampler, fragTexCoord - textureSize2).rgb) * 0.25;
	vec3 sharp = origset - blur_sample;
	vec4 sharp_strength_luma_clamp = vec4(sharp_strength_luma * 10.0, 0.5);
	float sharp_luma = clamp(dot(vec4(sharp, 1.0), sharp_strength_luma_clamp), 0.0, 1.0) * 0.1 - 0.05;
	vec3 outputcolor = origset + sharp_luma;
	outColor = vec4(clamp(outputcolor, 0.0, 1.0), 1.0);
}
