#version 330 core
// One glyph quad: (x, y, u, v) per vertex.
layout(location = 0) in vec4 vertex;

uniform mat4 proj_mtx;
uniform mat3 obj_mtx;

out vec2 vertex_uv;

void main() {
    gl_Position = proj_mtx * vec4((obj_mtx * vec3(vertex.xy, 1.0)).xy, 0.0, 1.0);
    vertex_uv = vertex.zw;
}
