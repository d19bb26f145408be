#version 330 core
// Trail strips: with a texture the edges fade out across v.
in vec4 vertex_color;
in vec2 vertex_uv;

uniform vec4 obj_color;
uniform sampler2D tex_1;
uniform int has_texture;

out vec4 frag_color;

void main() {
    vec4 color = vertex_color * obj_color;
    if (has_texture != 0)
        color.a *= 1.0 - abs(vertex_uv.y * 2.0 - 1.0);
    frag_color = color;
}
