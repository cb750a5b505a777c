// GLSL ES 3.00 sources of the renderer's programs and the compile/link helper.
// Mesh programs come in variants picked by feature bits, so software rendering
// runs only the work a material needs. Lighting and fog are per vertex to keep the
// fragment stage (the cost under llvmpipe) to one multiply and one mix.
#pragma once

#include <string>

namespace engine::gl {

enum MeshVariant : unsigned {
    kLit = 1u << 0,
    kTextured = 1u << 1,
    kVertexColor = 1u << 2,
    kDoubleSided = 1u << 3, // lit from either side
    kFogShift = 4,          // two bits: 0 none, 1 linear, 2 exponential, 3 exponential squared
    kVariantCount = 1u << 6,
};

// Attribute locations shared by every program.
enum Attribute : unsigned { kPosition = 0, kNormal = 1, kColor = 2, kUv = 3 };

std::string MeshVertexSource(unsigned variant);
std::string MeshFragmentSource(unsigned variant);
const char* UiVertexSource();
const char* UiFragmentSource();

// The linked program, or 0 after logging the compiler's complaint.
unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* label);

} // namespace engine::gl
