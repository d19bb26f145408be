#version 330 core
// Glyph bitmaps are single-channel: their red is the coverage.
in vec2 vertex_uv;

uniform vec4 obj_color;
uniform sampler2D tex_1;
uniform int has_texture;

out vec4 frag_color;

void main() {
    float coverage = has_texture != 0 ? texture(tex_1, vertex_uv).r : 0.0;
    frag_color = vec4(obj_color.rgb, coverage * obj_color.a);
}
