# The Vulkan back end's shaders: GLSL 4.50 compiled to SPIR-V 1.0 at build time, checked with
# spirv-val and turned into headers of 32-bit words (generated/vulkan_shaders/<name>_<stage>.h,
# array <name><Stage>Shader). Nothing is compiled when the program runs.
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)
find_program(SPIRV_VAL spirv-val REQUIRED)

set(VULKAN_SHADER_SOURCE_DIR ${CMAKE_SOURCE_DIR}/render_native/shaders)
set(VULKAN_SHADER_OUTPUT_DIR ${CMAKE_BINARY_DIR}/generated/vulkan_shaders)
file(MAKE_DIRECTORY ${VULKAN_SHADER_OUTPUT_DIR})

set(vulkan_shader_headers)
foreach(shader plain textured sharpen)
  foreach(stage vert frag)
    if(stage STREQUAL "vert")
      set(stage_name Vertex)
    else()
      set(stage_name Fragment)
    endif()
    set(source ${VULKAN_SHADER_SOURCE_DIR}/${shader}.${stage})
    set(binary ${VULKAN_SHADER_OUTPUT_DIR}/${shader}_${stage}.spv)
    set(header ${VULKAN_SHADER_OUTPUT_DIR}/${shader}_${stage}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${GLSLANG_VALIDATOR} -V --target-env vulkan1.0 --quiet -o ${binary} ${source}
      COMMAND ${SPIRV_VAL} --target-env vulkan1.0 ${binary}
      COMMAND ${GLSLANG_VALIDATOR} -V --target-env vulkan1.0 --quiet --vn ${shader}${stage_name}Shader
        -o ${header} ${source}
      DEPENDS ${source}
      COMMENT "Compiling Vulkan shader ${shader}.${stage}"
      VERBATIM)
    list(APPEND vulkan_shader_headers ${header})
  endforeach()
endforeach()

add_custom_target(vulkan_shaders DEPENDS ${vulkan_shader_headers})
add_dependencies(quellmark_core vulkan_shaders)
target_include_directories(quellmark_core PRIVATE ${CMAKE_BINARY_DIR}/generated)
