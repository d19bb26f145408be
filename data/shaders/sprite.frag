#version 330 core
in vec4 vertex_color;
in vec2 vertex_uv;

uniform vec4 obj_color;
uniform sampler2D tex_1;
uniform int has_texture;

out vec4 frag_color;

void main() {
    vec4 texel = has_texture != 0 ? texture(tex_1, vertex_uv) : vec4(1.0);
    frag_color = vertex_color * obj_color * texel;
}
